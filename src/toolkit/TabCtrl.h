// "tabctrl" with "page" children: headers drawn by the tab control (tabSkin states 0 normal,
// 1 hover, 2 selected; texts in colorText, colorTextHover, colorTextPush), one page shown at a
// time in the area beside the headers. tabHeight (or tabWidth for left tabs) 0 hides the
// headers. A click on a header selects its page and raises kEvtTabSelChanged.
#pragma once

#include "toolkit/Window.h"

namespace qv7 {

class STabPage : public SWindow {
    Q_OBJECT

public:
    explicit STabPage(QWidget* parent = nullptr);
    void SetTitle(const QString& raw);
    QString GetTitle(bool raw = false) const { return raw ? m_title : m_titleTr; }
    void OnLanguageChanged() override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;

private:
    QString m_title;
    QString m_titleTr;
};

class STabCtrl : public SWindow {
    Q_OBJECT

public:
    explicit STabCtrl(QWidget* parent = nullptr);

    int GetItemCount() const;
    STabPage* GetItem(int index) const;
    int GetCurSel() const { return m_curSel; }
    // Shows page `index`; false when out of range. Raises no event.
    bool SetCurSel(int index);
    // A new empty page with `title` at `index` (-1: last).
    STabPage* InsertItem(const QString& title, int index = -1);
    bool RemoveItem(int index);
    bool SetItemTitle(int index, const QString& raw);

    // Header rectangle of page `index`; the area pages take.
    QRect HeaderRect(int index) const;
    QRect PageArea() const;
    int HitTestHeader(const QPoint& pt) const;

    void InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) override;
    void UpdateChildrenPosition() override;
    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    // The focus shows around the selected header, not around the pages.
    void DrawFocus(QPainter& p) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // While focused: Left/Up and Right/Down go to the page before and after, Home and End to
    // the first and the last, as a click on the header does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<STabPage*> Pages() const;
    // As a click on header `index`: the page and its event.
    void SelectByUser(int index);
    void ShowOnly(int index);

    bool m_leftTabs = false;
    int m_tabWidth = 70;
    int m_tabHeight = 38;
    int m_tabPos = 0;
    int m_tabPosAcross = 0;
    int m_interSize = 0;
    std::shared_ptr<SSkinObj> m_tabSkin;
    std::shared_ptr<SSkinObj> m_interSkin;
    int m_curSel = -1;
    int m_wantSel = 0;
    int m_hover = -1;
};

}  // namespace qv7
