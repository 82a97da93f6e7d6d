// Geometry of controls: the position syntax ("pos"), sizes, and the anchor and box layouts
// (FORMAT.md section 3). Pure functions over layout parameters, so they are testable without
// widgets.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <functional>
#include <vector>

namespace qv7 {

// Special sizes.
inline constexpr int kSizeContent = -1;  // from the content
inline constexpr int kSizeParent = -2;   // the parent's client size

struct SPosItem {
    enum Ref : unsigned char {
        kParentNear,    // "12": from the parent's left/top edge
        kParentFar,     // "-12": from the parent's right/bottom edge
        kParentCenter,  // "|12": from the parent's centre
        kPercent,       // "50%": fraction of the parent
        kPrevFar,       // "[12": from the previous sibling's right/bottom edge
        kPrevNear,      // "{12": from the previous sibling's left/top edge
        kSize,          // "@12": x2/y2 only, a size from x1/y1
    };
    Ref ref = kParentNear;
    int value = 0;
};

// One coordinate of "pos". `allowSize` for the x2/y2 places. False on bad syntax.
bool ParsePosItem(QStringView text, bool allowSize, SPosItem* out);

enum class SLayoutKind { kAnchor, kHBox, kVBox };
enum SGravity : int { kGravityStart = 0, kGravityCenter = 1, kGravityEnd = 2 };
// "left"/"top" -> start, "center" -> centre, "right"/"bottom" -> end; false otherwise.
bool ParseGravity(QStringView text, int* out);

struct SLayoutParam {
    int posCount = 0;  // 0, 2 or 4
    SPosItem pos[4];
    int width = kSizeContent;
    int height = kSizeContent;
    QMargins extend;   // outer margin in boxes
    int weight = 0;    // share of the free length in boxes
    int gravity = -1;  // own cross alignment in boxes (-1: the container's)

    // "x1,y1" or "x1,y1,x2,y2". False (unchanged) on bad syntax.
    bool ParsePos(QStringView text);
    // "w,h" with -1 and -2 allowed.
    bool ParseSize(QStringView text);
    static bool ParseDimension(QStringView text, int* out);
};

// One child for a layout pass.
struct SLayoutItem {
    const SLayoutParam* param = nullptr;
    // Size of the content for a width (or height) hint; -1 hints mean "no limit".
    std::function<QSize(int widthHint, int heightHint)> desired;
    // False for a child hidden with display="0": no rectangle, skipped by "[" and "{".
    bool takesRoom = true;
    QRect result;
};

// Places every item inside `area` (the parent's client rectangle, parent coordinates).
void LayoutItems(SLayoutKind kind, int gravity, int interval, const QRect& area,
                 std::vector<SLayoutItem>& items);

// The size the items need (a content-sized container), without the container's margins.
QSize MeasureItems(SLayoutKind kind, int interval, std::vector<SLayoutItem>& items);

}  // namespace qv7
