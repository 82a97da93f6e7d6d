/*
 * Parses position, gravity and size strings, and computes the rectangles of a container's
 * children. LayoutItems places the items in a known area, either anchored or as a horizontal or
 * vertical box, and writes each rectangle to the item's `result`. MeasureItems runs the same
 * helpers without a parent size to find how much room the content needs. Item order matters in
 * both: an anchored item may refer to the one before it, and a box places its items one after
 * another. Items that take no room are passed over.
 */
#include "toolkit/Layout.h"

#include "toolkit/Values.h"

namespace qv7 {

// Reads one coordinate; the first character, or a trailing "%", selects what the number is
// relative to. "[5" is 5 past the previous item's far edge, "-10" is 10 before the parent's far
// edge and "50%" is half of the parent. The percent test comes before the minus test, so "-10%" is
// read as a percentage. `*out` is written only on success.
bool ParsePosItem(QStringView text, bool allowSize, SPosItem* out) {
    QStringView t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    SPosItem item;
    const QChar first = t.front();
    if (first == u'[' || first == u'{' || first == u'|' || first == u'@') {
        item.ref = first == u'['   ? SPosItem::kPrevFar
                   : first == u'{' ? SPosItem::kPrevNear
                   : first == u'|' ? SPosItem::kParentCenter
                                   : SPosItem::kSize;
        // A size is counted from the near coordinate of the same axis, so only the third and
        // fourth items may use it.
        if (item.ref == SPosItem::kSize && !allowSize) {
            return false;
        }
        t = t.mid(1).trimmed();
        if (!ParseLength(t, &item.value)) {
            return false;
        }
    } else if (t.endsWith(u'%')) {
        item.ref = SPosItem::kPercent;
        if (!ParseLength(t.chopped(1), &item.value)) {
            return false;
        }
    } else if (first == u'-') {
        // "-0" is the far edge itself, so the sign is read from the text, not the number.
        item.ref = SPosItem::kParentFar;
        int v = 0;
        // The sign is already taken off, so a second one, as in "--5", is refused.
        if (!ParseLength(t.mid(1), &v) || v < 0) {
            return false;
        }
        item.value = v;
    } else {
        item.ref = SPosItem::kParentNear;
        if (!ParseLength(t, &item.value)) {
            return false;
        }
    }
    if (item.ref == SPosItem::kSize && item.value < 0) {
        return false;
    }
    *out = item;
    return true;
}

// The words of both axes map to the same three values, so "left" and "top" are interchangeable
// here. The match is case-sensitive, and `*out` stays untouched for an unknown word.
bool ParseGravity(QStringView text, int* out) {
    const QStringView t = text.trimmed();
    if (t == u"left" || t == u"top") {
        *out = kGravityStart;
    } else if (t == u"center" || t == u"middle") {
        *out = kGravityCenter;
    } else if (t == u"right" || t == u"bottom") {
        *out = kGravityEnd;
    } else {
        return false;
    }
    return true;
}

bool SLayoutParam::ParsePos(QStringView text) {
    const auto parts = text.split(u',');
    // Two items give the near corner and leave the size to width and height; four give both
    // corners.
    if (parts.size() != 2 && parts.size() != 4) {
        return false;
    }
    // Parsed into temporaries first, so a bad item leaves the current position as it was.
    SPosItem items[4];
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!ParsePosItem(parts[i], i >= 2, &items[i])) {
            return false;
        }
    }
    posCount = static_cast<int>(parts.size());
    for (int i = 0; i < posCount; ++i) {
        pos[i] = items[i];
    }
    return true;
}

bool SLayoutParam::ParseDimension(QStringView text, int* out) {
    int v = 0;
    // Values below kSizeParent have no meaning as a size and are refused.
    if (!ParseLength(text, &v) || v < kSizeParent) {
        return false;
    }
    *out = v;
    return true;
}

bool SLayoutParam::ParseSize(QStringView text) {
    const auto parts = text.split(u',');
    int w = 0;
    int h = 0;
    // Both halves must parse before either is stored: "100,x" changes neither width nor height.
    if (parts.size() != 2 || !ParseDimension(parts[0], &w) || !ParseDimension(parts[1], &h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

namespace {

struct Span {
    int lo;
    int len;
};

// Turns one coordinate into an absolute position on one axis. With a parent starting at 10 and 200
// long, "-20" gives 190, "|5" gives 115 and "25%" gives 60. Without a previous item, references to
// it fall back to the parent's near edge. `origin` matters only for kSize.
int Resolve(const SPosItem& it, Span parent, bool hasPrev, int prevLo, int prevLen, int origin) {
    switch (it.ref) {
        case SPosItem::kParentNear:
            return parent.lo + it.value;
        case SPosItem::kParentFar:
            return parent.lo + parent.len - it.value;
        case SPosItem::kParentCenter:
            return parent.lo + parent.len / 2 + it.value;
        case SPosItem::kPercent:
            // The product is widened so that a large length times the percentage does not overflow
            // int; the division drops the fraction.
            return parent.lo +
                   static_cast<int>(static_cast<long long>(parent.len) * it.value / 100);
        case SPosItem::kPrevFar:
            return (hasPrev ? prevLo + prevLen : parent.lo) + it.value;
        case SPosItem::kPrevNear:
            return (hasPrev ? prevLo : parent.lo) + it.value;
        case SPosItem::kSize:
            return origin + it.value;
    }
    return parent.lo;
}

// True when a coordinate depends on the parent's size: such children cannot size their parent.
bool DependsOnParentSize(const SPosItem& it) {
    return it.ref == SPosItem::kParentFar || it.ref == SPosItem::kParentCenter ||
           it.ref == SPosItem::kPercent;
}

// Places one item; `prev` is null until an earlier item has taken room. With four coordinates the
// size is the distance between the corners, and width and height are ignored. Missing coordinates
// start at the area's near corner, and crossed corners give a size of 0 rather than a negative
// one.
QRect AnchorRect(const SLayoutItem& item, const QRect& area, const QRect* prev) {
    const SLayoutParam& lp = *item.param;
    const Span px{area.x(), area.width()};
    const Span py{area.y(), area.height()};
    int x1 = area.x();
    int y1 = area.y();
    if (lp.posCount >= 2) {
        x1 = Resolve(lp.pos[0], px, prev, prev ? prev->x() : 0, prev ? prev->width() : 0, 0);
        y1 = Resolve(lp.pos[1], py, prev, prev ? prev->y() : 0, prev ? prev->height() : 0, 0);
    }
    if (lp.posCount == 4) {
        // The near coordinate is passed as origin, so "@80" with x1 at 30 gives x2 = 110 and a
        // width of 80.
        const int x2 =
            Resolve(lp.pos[2], px, prev, prev ? prev->x() : 0, prev ? prev->width() : 0, x1);
        const int y2 =
            Resolve(lp.pos[3], py, prev, prev ? prev->y() : 0, prev ? prev->height() : 0, y1);
        return QRect(x1, y1, qMax(0, x2 - x1), qMax(0, y2 - y1));
    }
    // Here -1 marks a side that still has to be measured.
    int w = lp.width >= 0 ? lp.width : lp.width == kSizeParent ? area.width() : -1;
    int h = lp.height >= 0 ? lp.height : lp.height == kSizeParent ? area.height() : -1;
    if ((w < 0 || h < 0) && item.desired) {
        // The known side is passed as a hint, so an item with a fixed width of 120 can answer with
        // the height it needs at that width.
        const QSize d = item.desired(w, h);
        w = w < 0 ? d.width() : w;
        h = h < 0 ? d.height() : h;
    }
    return QRect(x1, y1, qMax(0, w), qMax(0, h));
}

void AnchorLayout(const QRect& area, std::vector<SLayoutItem>& items) {
    QRect prev;
    bool hasPrev = false;
    for (SLayoutItem& item : items) {
        // Such an item does not become `prev`: the next one refers to the last item that took
        // room.
        if (!item.takesRoom) {
            item.result = QRect();
            continue;
        }
        item.result = AnchorRect(item, area, hasPrev ? &prev : nullptr);
        prev = item.result;
        hasPrev = true;
    }
}

// Box layouts are written for the horizontal case; `vertical` swaps the axes.
struct Axis {
    bool vertical;
    int Main(const QSize& s) const { return vertical ? s.height() : s.width(); }
    int Cross(const QSize& s) const { return vertical ? s.width() : s.height(); }
    int MainParam(const SLayoutParam& lp) const { return vertical ? lp.height : lp.width; }
    int CrossParam(const SLayoutParam& lp) const { return vertical ? lp.width : lp.height; }
    int MainLead(const QMargins& m) const { return vertical ? m.top() : m.left(); }
    int MainTrail(const QMargins& m) const { return vertical ? m.bottom() : m.right(); }
    int CrossLead(const QMargins& m) const { return vertical ? m.left() : m.top(); }
    int CrossTrail(const QMargins& m) const { return vertical ? m.right() : m.bottom(); }
    // Swaps the hints for a vertical box but returns a plain width and height, so callers must
    // read the result through Main and Cross. An item without a measuring function counts as 0 by
    // 0.
    QSize Desired(const SLayoutItem& item, int mainHint, int crossHint) const {
        if (!item.desired) {
            return QSize(0, 0);
        }
        return vertical ? item.desired(crossHint, mainHint) : item.desired(mainHint, crossHint);
    }
    QRect Make(int main, int cross, int mainLen, int crossLen) const {
        return vertical ? QRect(cross, main, crossLen, mainLen)
                        : QRect(main, cross, mainLen, crossLen);
    }
};

struct BoxSizes {
    int main;
    int cross;
};

// Base sizes of a box child. `crossAvail` < 0 while measuring (no parent size yet).
BoxSizes BoxChildSize(const Axis& ax, const SLayoutItem& item, int mainAvail, int crossAvail) {
    const SLayoutParam& lp = *item.param;
    // `extend` is room outside the child. It is taken off a parent-sized child here and added back
    // by the callers: 100 available with 5 on each side gives a child of 90.
    const int crossExt = ax.CrossLead(lp.extend) + ax.CrossTrail(lp.extend);
    const int mainExt = ax.MainLead(lp.extend) + ax.MainTrail(lp.extend);
    int cross = ax.CrossParam(lp);
    if (cross == kSizeParent) {
        // While measuring there is no parent size yet: such a child adds nothing across.
        cross = crossAvail < 0 ? 0 : qMax(0, crossAvail - crossExt);
    }
    int main = ax.MainParam(lp);
    // A weighted child starts from its fixed size, or from 0 when that is one of the negative
    // special values, and BoxLayout adds its share of the free room. It is therefore not measured
    // along the main axis.
    if (lp.weight > 0) {
        main = qMax(0, main);
    } else if (main == kSizeParent) {
        // This is the parent's whole length, not what the siblings leave over; weights are the way
        // to share the rest.
        main = mainAvail < 0 ? 0 : qMax(0, mainAvail - mainExt);
    }
    // One measurement at most per child and pass: nested content-sized boxes would otherwise
    // measure their subtrees twice per level.
    const bool needMain = main == kSizeContent;
    const bool needCross = cross == kSizeContent;
    if (needMain || needCross) {
        const QSize d = ax.Desired(item, needMain ? -1 : main, needCross ? -1 : cross);
        main = needMain ? ax.Main(d) : main;
        cross = needCross ? ax.Cross(d) : cross;
    }
    return {qMax(0, main), qMax(0, cross)};
}

void BoxLayout(const Axis& ax, int gravity, int interval, const QRect& area,
               std::vector<SLayoutItem>& items) {
    const int mainAvail = ax.vertical ? area.height() : area.width();
    const int crossAvail = ax.vertical ? area.width() : area.height();
    // Indexed like `items`, so skipped items keep an unused entry.
    std::vector<BoxSizes> sizes(items.size());
    int used = 0;
    int totalWeight = 0;
    int count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].takesRoom) {
            continue;
        }
        sizes[i] = BoxChildSize(ax, items[i], mainAvail, crossAvail);
        const SLayoutParam& lp = *items[i].param;
        used += sizes[i].main + ax.MainLead(lp.extend) + ax.MainTrail(lp.extend);
        totalWeight += qMax(0, lp.weight);
        ++count;
    }
    used += count > 1 ? interval * (count - 1) : 0;
    // When the children need more than there is, nothing shrinks: weighted ones get no share and
    // the last ones run past the area.
    int free = qMax(0, mainAvail - used);
    if (totalWeight > 0) {
        // Each share is cut from the room and weight still left, so the sum is exact: 100 over
        // weights 1, 1, 1 gives 33, 33 and 34.
        int weightLeft = totalWeight;
        for (size_t i = 0; i < items.size(); ++i) {
            const int w = items[i].takesRoom ? items[i].param->weight : 0;
            if (w <= 0) {
                continue;
            }
            // The last weighted child takes what rounding left over.
            const int share = weightLeft == w
                                  ? free
                                  : static_cast<int>(static_cast<long long>(free) * w / weightLeft);
            sizes[i].main += share;
            free -= share;
            weightLeft -= w;
        }
    }
    int pos = ax.vertical ? area.y() : area.x();
    const int crossLo = ax.vertical ? area.x() : area.y();
    for (size_t i = 0; i < items.size(); ++i) {
        SLayoutItem& item = items[i];
        if (!item.takesRoom) {
            item.result = QRect();
            continue;
        }
        const SLayoutParam& lp = *item.param;
        // A negative gravity on the child means that the container's applies.
        const int g = lp.gravity >= 0 ? lp.gravity : gravity;
        const int lead = ax.CrossLead(lp.extend);
        const int trail = ax.CrossTrail(lp.extend);
        int cross = crossLo + lead;
        if (g == kGravityCenter) {
            // Centred between the child's own margins, not in the whole area: 100 across with a
            // lead of 10, no trail and a child of 30 gives an offset of 40.
            cross = crossLo + lead + (crossAvail - lead - trail - sizes[i].cross) / 2;
        } else if (g == kGravityEnd) {
            cross = crossLo + crossAvail - trail - sizes[i].cross;
        }
        pos += ax.MainLead(lp.extend);
        item.result = ax.Make(pos, cross, sizes[i].main, sizes[i].cross);
        // The interval added after the last child is harmless, as `pos` is not read again.
        pos += sizes[i].main + ax.MainTrail(lp.extend) + interval;
    }
}

}  // namespace

// Gravity and interval affect only the box kinds; anchored items ignore them.
void LayoutItems(SLayoutKind kind, int gravity, int interval, const QRect& area,
                 std::vector<SLayoutItem>& items) {
    if (kind == SLayoutKind::kAnchor) {
        AnchorLayout(area, items);
        return;
    }
    BoxLayout(Axis{kind == SLayoutKind::kVBox}, gravity, interval, area, items);
}

// Returns the content size with the children's margins and intervals included for boxes. The
// anchor case overwrites each item's `result` with a rectangle against an empty area, so
// LayoutItems has to run before those are used for placing.
QSize MeasureItems(SLayoutKind kind, int interval, std::vector<SLayoutItem>& items) {
    if (kind == SLayoutKind::kAnchor) {
        // Lay out against an empty parent; children tied to the parent's far edge, centre or a
        // percentage (and those placed after them) say nothing about the content's size.
        AnchorLayout(QRect(0, 0, 0, 0), items);
        int w = 0;
        int h = 0;
        bool xTainted = false;
        bool yTainted = false;
        for (const SLayoutItem& item : items) {
            if (!item.takesRoom) {
                continue;
            }
            const SLayoutParam& lp = *item.param;
            const bool four = lp.posCount == 4;
            // Width and height count only without a far corner, because AnchorRect ignores them
            // when there are four coordinates.
            bool xDep = (lp.posCount >= 2 && DependsOnParentSize(lp.pos[0])) ||
                        (four && DependsOnParentSize(lp.pos[2])) ||
                        (!four && lp.width == kSizeParent);
            bool yDep = (lp.posCount >= 2 && DependsOnParentSize(lp.pos[1])) ||
                        (four && DependsOnParentSize(lp.pos[3])) ||
                        (!four && lp.height == kSizeParent);
            const auto prevRef = [&](int i) {
                return lp.posCount > i && (lp.pos[i].ref == SPosItem::kPrevFar ||
                                           lp.pos[i].ref == SPosItem::kPrevNear);
            };
            // The taint passes along a chain of references and ends at the first item that does
            // not refer back. With "-50,0" followed by "[5,0", neither item counts for the width,
            // but both still count for the height.
            xDep = xDep || (xTainted && (prevRef(0) || prevRef(2)));
            yDep = yDep || (yTainted && (prevRef(1) || prevRef(3)));
            xTainted = xDep;
            yTainted = yDep;
            if (!xDep) {
                // The area starts at 0, so an item's far edge is the room it needs, including the
                // gap before it.
                w = qMax(w, item.result.x() + item.result.width());
            }
            if (!yDep) {
                h = qMax(h, item.result.y() + item.result.height());
            }
        }
        return QSize(w, h);
    }
    const Axis ax{kind == SLayoutKind::kVBox};
    int main = 0;
    int cross = 0;
    int count = 0;
    for (const SLayoutItem& item : items) {
        if (!item.takesRoom) {
            continue;
        }
        const SLayoutParam& lp = *item.param;
        // With no parent size, children sized by their parent count as 0 and weighted ones count
        // with their base size only.
        const BoxSizes s = BoxChildSize(ax, item, -1, -1);
        main += s.main + ax.MainLead(lp.extend) + ax.MainTrail(lp.extend);
        cross = qMax(cross, s.cross + ax.CrossLead(lp.extend) + ax.CrossTrail(lp.extend));
        ++count;
    }
    main += count > 1 ? interval * (count - 1) : 0;
    // Negative intervals or margins could otherwise make the sum negative; `cross` starts at 0 and
    // only grows.
    main = qMax(0, main);
    return ax.vertical ? QSize(cross, main) : QSize(main, cross);
}

}  // namespace qv7
