// "combobox" (base "combobase"): the chosen item's text and a drop button ("btnSkin"); a click
// opens the list below it. dropDown="0" makes the text editable. The list is a "listbox" made
// by CreateListBox from the <liststyle> child; <items> fill it. Choosing an item raises
// kEvtSelChanged on the combo box.
#pragma once

#include "toolkit/Window.h"

class QLineEdit;

namespace qv7 {

class SListBox;

class SComboBox : public SWindow {
    Q_OBJECT

public:
    explicit SComboBox(QWidget* parent = nullptr);
    ~SComboBox() override;

    int GetCurSel() const;
    // -1 clears; false when out of range. Raises nothing.
    bool SetCurSel(int index);
    int GetCount() const;
    QString GetLBText(int index) const;
    int InsertItem(int index, const QString& text, int icon = 0, qintptr data = 0);
    bool DeleteString(int index);
    void ResetContent();
    SListBox* GetListBox() const { return m_list; }
    bool IsDropDownList() const { return m_dropDownList; }

    void SetWindowText(const QString& raw) override;
    QString GetWindowText(bool raw = false) const override;

    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;

    void InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) override;
    void UpdateChildrenPosition() override;
    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    // Makes the drop-down list from the <liststyle> element (null node: defaults) and reads
    // <items>. Override to make another list or translate the items.
    virtual SListBox* CreateListBox(const SBuildContext& ctx, const pugi::xml_node& el);
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    void mousePressEvent(QMouseEvent* event) override;
    QRect ButtonRect() const;

private:
    void OnPicked(int index);
    void ShowSelection();

    bool m_dropDownList = true;
    int m_dropHeight = 200;
    int m_wantSel = -1;
    std::shared_ptr<SSkinObj> m_btnSkin;
    QWidget* m_popup = nullptr;
    SListBox* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
};

}  // namespace qv7
