// SWindow: the base of every control built from a layout. A QWidget with the toolkit's
// attributes, state bits, skins, translated text, layout parameters and events.
//
// Subclassing (the program's controls do this):
// - call SetObjectClass("mytag") in the constructor, and register the class with
//   SApplication::Factory().Register<MyControl>("mytag", "basetag");
// - override OnAttribute for own attributes and call the base for the rest;
// - override OnPaint, or one of DrawBackground / DrawContent / DrawFocus, and SkinStateIndex;
// - override GetDesiredSize when the content has a natural size;
// - override InitFromXml to read own child elements (call the base for attributes and children);
// - override OnStateChanged (call the base: it raises kEvtStateChanged) and OnLanguageChanged.
// Qt's event handlers (keyPressEvent, mouseMoveEvent, wheelEvent, ...) are the input hooks.
//
// UI thread only. A window owns its child windows (Qt ownership).
#pragma once

#include "toolkit/Events.h"
#include "toolkit/Layout.h"
#include "toolkit/Values.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <climits>

#include <functional>
#include <memory>

namespace pugi {
class xml_node;
}

namespace qv7 {

class SHostWnd;
class SSkinObj;
class SXmlDoc;
struct SBuildContext;

// Text flags of the "textMode" attribute.
enum TextMode : int {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextEndEllipsis = 0x8000,
};

// How a control draws its text and background.
struct SwndStyle {
    QColor textColor[4];  // normal, hover, pushed, disabled; invalid = the normal one
    QColor bkgndColor;    // invalid = none
    QFont font;
    bool hasFont = false;
    QFont fontHover;
    bool hasFontHover = false;
    int textMode = kTextLeft | kTextVCenter | kTextSingleLine;
    int maxWidth = -1;
    QMargins margin;  // inner margin: children and content inside
    QMargins inset;   // between the client area and the text
    int alpha = 255;
};

class SWindow : public QWidget {
    Q_OBJECT

public:
    explicit SWindow(QWidget* parent = nullptr);
    ~SWindow() override;

    // ---- class
    const QString& GetObjectClass() const { return m_class; }
    void SetObjectClass(const QString& tag) { m_class = tag; }
    // True for the own tag and every base tag registered with the factory.
    bool IsClass(const QString& tag) const;

    // ---- identity
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name);

    // ---- attributes
    // Applies one attribute as a layout would. Outside loading the control is repainted and
    // laid out again. False when the attribute is unknown or its value does not parse; then
    // AttributeError() says why.
    bool SetAttribute(const QString& name, const QString& value, bool loading = false);
    const QString& AttributeError() const { return m_attrError; }
    // Attributes the program declared its own (SApplication::AddUserAttribute), as written.
    QString GetUserAttribute(const QString& name) const { return m_userAttrs.value(name); }
    void SetUserAttribute(const QString& name, const QString& value) {
        m_userAttrs.insert(name, value);
    }

    // ---- building from markup
    // Applies the element's attributes (defaults, classes, own) and text, and creates its
    // children. Override to read own child elements.
    virtual void InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el);
    // Creates controls from a markup fragment (its root element and following siblings) as the
    // last children. Returns the first control made, or null when nothing could be made (the
    // reason is logged). `where` names the markup in log lines.
    SWindow* CreateChildren(const QString& markup, const QString& where = QStringLiteral("markup"));
    // Initialises this window from the first element of a markup fragment: its attributes,
    // text and children, as if this window had been made from it. False (logged, nothing
    // changed) when the markup does not parse.
    bool InitFromMarkup(const QString& markup, const QString& where = QStringLiteral("markup"));

    // ---- state
    unsigned GetState() const { return m_state; }
    // Sets and clears state bits; a change calls OnStateChanged.
    unsigned ModifyState(unsigned add, unsigned remove, bool repaint = true);
    bool IsChecked() const { return (m_state & kStateChecked) != 0; }
    virtual void SetCheck(bool checked);
    // With `checkParent`, a disabled ancestor counts too.
    bool IsDisabled(bool checkParent = false) const;
    void EnableWindow(bool enable);
    // Shows or hides, and lays the parent out again when this control takes no room hidden.
    void SetVisible(bool visible);
    // A child that a scroll view keeps hidden while it lies outside what the view shows still
    // takes its room.
    bool TakesRoom() const { return !isHidden() || m_displayWhenHidden || m_outOfView; }
    // Hidden by the parent's view only, not by the program: shown again when scrolled into view.
    bool IsOutOfView() const { return m_outOfView; }
    void SetOutOfView(bool outOfView);

    // Whether the control has the focus and shows it. The focus shows once it was moved by the
    // keyboard (Tab, the arrows, a shortcut, the program), not when a click or the window's
    // first activation gave it; so the keys a control takes while focused go where the eye
    // sees them.
    bool FocusVisible() const { return hasFocus() && m_focusVisible; }

    // ---- text
    // `raw` is the text as written; it is shown translated through TrContext().
    virtual void SetWindowText(const QString& raw);
    virtual QString GetWindowText(bool raw = false) const { return raw ? m_text : m_textTr; }
    void SetToolTipText(const QString& raw);
    QString GetToolTipText(bool raw = false) const { return raw ? m_tip : m_tipTr; }
    // Own "trCtx", else the nearest ancestor's, else the host window's.
    QString TrContext() const;
    QString Tr(const QString& source) const;
    // Translates the texts again (after a language change), then the children's.
    virtual void OnLanguageChanged();

    // ---- style and skins
    SwndStyle& Style() { return m_style; }
    const SwndStyle& Style() const { return m_style; }
    SSkinObj* GetSkin() const { return m_skin.get(); }
    void SetSkin(std::shared_ptr<SSkinObj> skin);
    // A skin of the application's skin table, or null.
    static std::shared_ptr<SSkinObj> FindSkin(const QString& name);
    QFont TextFont() const;
    QColor TextColor() const;

    // ---- layout
    SLayoutParam& LayoutParam() { return m_layout; }
    const SLayoutParam& LayoutParam() const { return m_layout; }
    SLayoutKind ChildLayout() const { return m_childLayout; }
    // Size the content needs, margins included; hints are -1 when free.
    virtual QSize GetDesiredSize(int widthHint, int heightHint);
    // The window rectangle less the margin.
    QRect GetClientRect() const;
    // Where the text is drawn: the client rectangle less the inset.
    virtual QRect GetTextRect() const;
    // Places the children inside the client rectangle and lays them out in turn.
    virtual void UpdateChildrenPosition();
    // Lays the whole window out again soon (coalesced), or now when `now`.
    void RequestRelayout(bool now = false);

    // ---- tree
    SWindow* GetParentWnd() const;
    QList<SWindow*> GetChildWindows() const;
    // The child window at `index` in child order, or null.
    SWindow* ChildWindowAt(int index) const;
    SWindow* FindChildByName(const QString& name, int depth = -1) const;
    SWindow* FindChildByID(int id, int depth = -1) const;
    template <class T>
    T* FindChildByName2(const QString& name, int depth = -1) const {
        return qobject_cast<T*>(FindChildByName(name, depth));
    }
    template <class T>
    T* FindChildByID2(int id, int depth = -1) const {
        return qobject_cast<T*>(FindChildByID(id, depth));
    }
    // The first child (breadth first, at most `depth` levels down, -1: all) that `match` accepts.
    SWindow* FindChild(const std::function<bool(const SWindow*)>& match, int depth = -1) const;
    SHostWnd* GetHostWnd() const;
    // Inserts `child` (taking ownership) at `index` (-1: last). Appending takes constant time,
    // whatever the number of children; an index finds its place in child order.
    void InsertChild(SWindow* child, int index = -1);
    // Destroys one child (and its children) now.
    void DestroyChild(SWindow* child);
    void DestroyAllChildren();

    // ---- events
    SEventSet& GetEventSet() { return m_events; }
    int SubscribeEvent(int eventId, EventHandler handler) {
        return m_events.Subscribe(eventId, std::move(handler));
    }
    void UnsubscribeEvent(int token) { m_events.Unsubscribe(token); }
    // The control's subscribers first, then the host window. True when handled.
    bool FireEvent(SEvent& evt);
    // Raises kEvtCmd.
    bool FireCommand();

protected:
    // One attribute; false when unknown or malformed (call SetAttributeError to say why).
    virtual bool OnAttribute(const QString& name, const QString& value, bool loading);
    void SetAttributeError(const QString& why) { m_attrError = why; }
    // Resolves a skin attribute value; false (with the reason set) when there is no such skin.
    bool ParseSkinAttr(const QString& value, std::shared_ptr<SSkinObj>* out);
    bool ParseColorAttr(const QString& value, QColor* out);
    // A number within [min, max] into `*out`; false (unchanged, the reason set) otherwise.
    bool ParseIntAttr(const QString& value, int* out, int min = INT_MIN, int max = INT_MAX);
    // A length or coordinate (within +-kMaxLength) of at least `min`.
    bool ParseLengthAttr(const QString& value, int* out, int min = -kMaxLength);

    // Called with the old and new state bits; raises kEvtStateChanged.
    virtual void OnStateChanged(unsigned oldState, unsigned newState);

    // Painting: OnPaint runs DrawBackground, DrawContent, then DrawFocus when the focus shows.
    virtual void OnPaint(QPainter& p);
    virtual void DrawBackground(QPainter& p);
    virtual void DrawContent(QPainter& p);
    virtual void DrawFocus(QPainter& p);
    // Draws `text` into `rc` with text flags (kText*), font and colour of the current state.
    void DrawText(QPainter& p, const QString& text, const QRect& rc, int textMode);
    // Skin state for the window state: disabled 3, pushed or checked 2, hover 1, else 0.
    virtual int SkinStateIndex() const;
    // Size of `text` in the current font, wrapped at `wrapWidth` when word-breaking (< 0: none).
    QSize MeasureText(const QString& text, int wrapWidth) const;

    // A left-button click released inside: raises the command event when the control has an id
    // or a name.
    virtual void OnClick();

    // Child windows take no room when hidden with display="0".
    bool m_displayWhenHidden = true;
    // Mouse presses go on to the parent (texts inside a caption let it drag).
    bool m_msgTransparent = false;
    bool m_focusable = false;
    bool m_drawFocusRect = true;
    bool m_focusVisible = false;
    std::shared_ptr<SSkinObj> m_focusSkin;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_class = QStringLiteral("window");
    int m_id = 0;
    QString m_name;
    QString m_text;
    QString m_textTr;
    QString m_tip;
    QString m_tipTr;
    QString m_trCtx;
    bool m_hasTrCtx = false;
    unsigned m_state = kStateNormal;
    SwndStyle m_style;
    std::shared_ptr<SSkinObj> m_skin;
    SLayoutParam m_layout;
    SLayoutKind m_childLayout = SLayoutKind::kAnchor;
    int m_gravity = kGravityStart;
    int m_interval = 0;
    QSize m_laidOutSize{-1, -1};
    bool m_relayoutQueued = false;
    bool m_outOfView = false;
    QString m_attrError;
    QHash<QString, QString> m_userAttrs;
    SEventSet m_events;
    int m_data = 0;
};

}  // namespace qv7
