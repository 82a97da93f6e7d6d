// "listbox": a list of text items (with an icon index and an integer each) that scrolls, drawn
// with "itemSkin" (0 normal, 1 hover, 2 selected) or item colours. A click selects an item and
// raises kEvtSelChanged. Items are shown as written (not translated).
#pragma once

#include "toolkit/Window.h"

#include <functional>
#include <vector>

namespace qv7 {

class SScrollBarWidget;

class SListBox : public SWindow {
    Q_OBJECT

public:
    explicit SListBox(QWidget* parent = nullptr);

    // Index of the new item (-1: appended).
    int AddString(const QString& text, int icon = 0, qintptr data = 0, int index = -1);
    bool DeleteString(int index);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    QString GetText(int index) const;
    qintptr GetItemData(int index) const;
    int GetCurSel() const { return m_curSel; }
    // -1 clears the selection; false when out of range. Raises nothing.
    bool SetCurSel(int index);
    int ItemHeight() const { return m_itemHeight; }
    // The item under `pt` (client coordinates), -1 for none.
    int HitTest(const QPoint& pt) const;
    void EnsureVisible(int index);
    // Called after a click chose an item (the combo box closes its drop-down).
    void SetOnPicked(std::function<void(int)> onPicked) { m_onPicked = std::move(onPicked); }

    void InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) override;
    void UpdateChildrenPosition() override;
    // Reads the <item text icon data> children of an <items> element.
    void AddItemsFromXml(const SBuildContext& ctx, const pugi::xml_node& items,
                         const std::function<QString(const QString&)>& mapText = nullptr);

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        QString text;
        int icon;
        qintptr data;
    };
    void UpdateBar();
    void Select(int index, bool picked);

    std::vector<Item> m_items;
    int m_itemHeight = 20;
    int m_curSel = -1;
    int m_hover = -1;
    bool m_hotTrack = false;
    int m_scroll = 0;
    std::shared_ptr<SSkinObj> m_itemSkin;
    QColor m_colorItem;
    QColor m_colorItemSel{56, 94, 139};
    QColor m_colorSelText{255, 255, 255};
    SScrollBarWidget* m_bar;
    std::function<void(int)> m_onPicked;
};

}  // namespace qv7
