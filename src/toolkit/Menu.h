// Menus from SMENU resources (FORMAT.md section 7), drawn with the skins and settings of their
// <menu> element. Tracking shows the menu at a screen point and blocks until it closes; the
// chosen command reaches the owner window as WM_COMMAND before TrackPopupMenu returns.
// UI thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace pugi {
class xml_node;
}

namespace qv7 {

class SHostWnd;
class SMenuStyle;
class SSkinObj;
class SXmlDoc;

// Menu item flags (Windows values).
namespace mf {
inline constexpr unsigned kString = 0x0000;
inline constexpr unsigned kByCommand = 0x0000;
inline constexpr unsigned kGrayed = 0x0001;
inline constexpr unsigned kDisabled = 0x0002;
inline constexpr unsigned kChecked = 0x0008;
inline constexpr unsigned kByPosition = 0x0400;
inline constexpr unsigned kSeparator = 0x0800;
}  // namespace mf

// TrackPopupMenu flag: return the chosen id instead of sending it to the owner.
inline constexpr unsigned kTpmReturnCmd = 0x0100;

struct SMenuSettings {
    std::shared_ptr<SSkinObj> ncSkin;
    std::shared_ptr<SSkinObj> itemSkin;
    std::shared_ptr<SSkinObj> arrowSkin;
    int itemHeight = 26;
    QPoint iconPos{4, 4};
    int textOffset = 5;
    int iconBarWidth = 24;
    int minWidth = 100;
    int maxWidth = 180;
    int sepHeight = 5;
    QMargins margin{5, 5, 5, 5};
    QColor colorText{0, 0, 0};
    QColor colorTextHover{255, 255, 255};
    QColor colorTextPush{255, 255, 255};
    QColor colorTextDisable{128, 128, 128};
    QColor colorSep{200, 200, 200};
    QFont font;
    QString trCtx;
};

class SMenu {
public:
    SMenu();
    ~SMenu();
    SMenu(const SMenu&) = delete;
    SMenu& operator=(const SMenu&) = delete;

    // Loads "smenu:NAME" (a bare name means SMENU). A missing or malformed menu logs one line and
    // returns false, leaving the menu empty; items that cannot be read are left out (logged).
    bool LoadMenu(const QString& name);
    bool LoadFromDoc(const SXmlDoc& doc);

    // Inserts an item (or a separator with mf::kSeparator) before `position`: an index with
    // mf::kByPosition, else the id of an existing item. An index past the end (or -1) appends.
    bool InsertMenu(int position, unsigned flags, int id, const QString& text);
    bool AppendMenu(unsigned flags, int id, const QString& text) {
        return InsertMenu(-1, flags | mf::kByPosition, id, text);
    }
    bool DeleteMenu(int position, unsigned flags);
    // The raw text of the item with command `id`, in a sub-menu too; false when there is none.
    bool SetMenuItemText(int id, const QString& text);
    bool EnableMenuItem(int id, bool enable);
    bool CheckMenuItem(int id, bool check);

    int GetMenuItemCount() const;
    // Id of the item at `position` (0 for separators, -1 for a sub-menu or out of range).
    int GetMenuItemID(int position) const;
    // Raw text of the item at `position`.
    QString GetMenuItemText(int position) const;

    // Shows the menu at the screen point (x, y) until it closes. The chosen id is sent to
    // `owner` as WM_COMMAND (unless kTpmReturnCmd) before this returns. Returns the chosen id,
    // 0 when nothing was chosen. `scale` is accepted for the callers' sake (100 = 1:1).
    int TrackPopupMenu(unsigned flags, int x, int y, SHostWnd* owner, int scale = 100);

    QMenu* Menu() const { return m_menu.get(); }
    const SMenuSettings& Settings() const { return *m_settings; }

private:
    void ReadSettings(const SXmlDoc& doc, const pugi::xml_node& root);
    void ReadItems(const SXmlDoc& doc, const pugi::xml_node& parent, QMenu* into);
    QMenu* NewMenu(QMenu* parent);
    QAction* MakeItem(QMenu* menu, int id, const QString& raw);
    QAction* ActionAt(int position, unsigned flags) const;
    void Translate(QMenu* menu);

    std::shared_ptr<SMenuSettings> m_settings;
    std::unique_ptr<SMenuStyle> m_style;
    std::unique_ptr<QMenu> m_menu;
};

}  // namespace qv7
