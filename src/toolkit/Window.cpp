/*
 * Implements the toolkit's basic control on top of QWidget: attributes from markup, layout of the
 * child tree, painting, and mouse and focus input. Attributes fill the style, the layout
 * parameters and the flags, and a later change asks for a repaint and a relayout. Layout measures
 * from the children up through GetDesiredSize and places from the top down through
 * UpdateChildrenPosition. Input changes the bits of m_state, which select the skin state and the
 * text colour at the next paint. Events go to the window's own handlers first and to the host
 * window if those do not take them.
 */
#include "toolkit/Window.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/LayoutBuilder.h"
#include "toolkit/Skin.h"
#include "toolkit/SkinPool.h"
#include "toolkit/UiDef.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace qv7 {
namespace {

// Null while there is no application object, so the callers test the result and fall back to plain
// parsing, Qt's font or the unresolved text.
const SUiDef* AppUiDef() {
    SApplication* app = SApplication::Instance();
    return app ? &app->UiDef() : nullptr;
}

bool ParseCursor(const QString& v, Qt::CursorShape* out) {
    static const struct {
        const char16_t* name;
        Qt::CursorShape shape;
    } kCursors[] = {{u"hand", Qt::PointingHandCursor}, {u"arrow", Qt::ArrowCursor},
                    {u"ibeam", Qt::IBeamCursor},       {u"size", Qt::SizeAllCursor},
                    {u"wait", Qt::WaitCursor},         {u"cross", Qt::CrossCursor}};
    for (const auto& c : kCursors) {
        // The whole name is compared without regard to case but is not trimmed, so "Hand" matches
        // and " hand" does not.
        if (v.compare(QStringView(c.name), Qt::CaseInsensitive) == 0) {
            *out = c.shape;
            return true;
        }
    }
    return false;
}

Qt::Alignment AlignmentOf(int mode) {
    // When a raw textMode holds both bits of a pair, right beats center and bottom beats middle.
    // With neither bit set the text goes left and top.
    Qt::Alignment a = (mode & kTextRight)    ? Qt::AlignRight
                      : (mode & kTextCenter) ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    a |= (mode & kTextBottom)    ? Qt::AlignBottom
         : (mode & kTextVCenter) ? Qt::AlignVCenter
                                 : Qt::AlignTop;
    return a;
}

bool Wraps(int mode) {
    // Single line beats word break. MeasureText and DrawText both ask here, so that the measured
    // size and the painted lines follow one rule.
    return (mode & kTextWordBreak) && !(mode & kTextSingleLine);
}

}  // namespace

SWindow::SWindow(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // With WA_Hover Qt would repaint on each enter and leave by itself; here ModifyState asks for
    // the repaint when kStateHover changes.
    setAttribute(Qt::WA_Hover, false);
}

SWindow::~SWindow() = default;

bool SWindow::IsClass(const QString& tag) const {
    // The window's own tag is compared directly and needs no application; any other tag is a
    // question for the factory.
    if (tag.compare(m_class, Qt::CaseInsensitive) == 0) {
        return true;
    }
    SApplication* app = SApplication::Instance();
    return app && app->Factory().IsClassOf(m_class, tag);
}

void SWindow::SetName(const QString& name) {
    m_name = name;
    setObjectName(name);
}

// --------------------------------------------------------------------------------- attributes

bool SWindow::SetAttribute(const QString& name, const QString& value, bool loading) {
    // The error text belongs to the latest call only. The parse helpers fill it for a bad value,
    // while a name that OnAttribute does not know returns false and leaves it empty.
    m_attrError.clear();
    if (!OnAttribute(name, value, loading)) {
        return false;
    }
    // Skipped while loading, so that a long attribute list does not ask again for each entry;
    // CreateChildren and InitFromMarkup request one relayout after the whole markup is built.
    if (!loading) {
        update();
        RequestRelayout();
    }
    return true;
}

bool SWindow::ParseSkinAttr(const QString& value, std::shared_ptr<SSkinObj>* out) {
    // An empty value is valid and removes the skin, so an element can undo the skin its style
    // class gave it. An unknown name fails and leaves `out` as it was.
    if (value.trimmed().isEmpty()) {
        out->reset();
        return true;
    }
    std::shared_ptr<SSkinObj> skin = FindSkin(value);
    if (!skin) {
        SetAttributeError(QStringLiteral("no skin named %1").arg(value));
        return false;
    }
    *out = std::move(skin);
    return true;
}

bool SWindow::ParseColorAttr(const QString& value, QColor* out) {
    const SUiDef* def = AppUiDef();
    // Colour references need the definitions of the application; without them only the literal
    // forms that ParseColor reads are accepted.
    if (def ? def->ParseColorAttr(value, out) : ParseColor(value, out)) {
        return true;
    }
    SetAttributeError(QStringLiteral("not a colour"));
    return false;
}

bool SWindow::ParseIntAttr(const QString& value, int* out, int min, int max) {
    int v = 0;
    // Both limits are inclusive. The message names them only when the caller set some: alpha="300"
    // reports "not a number in 0..255".
    if (!ParseInt(value, &v) || v < min || v > max) {
        SetAttributeError(min == INT_MIN && max == INT_MAX
                              ? QStringLiteral("not a number")
                              : QStringLiteral("not a number in %1..%2").arg(min).arg(max));
        return false;
    }
    *out = v;
    return true;
}

bool SWindow::ParseLengthAttr(const QString& value, int* out, int min) {
    int v = 0;
    if (!ParseLength(value, &v) || v < min) {
        SetAttributeError(QStringLiteral("not a length of at least %1").arg(min));
        return false;
    }
    *out = v;
    return true;
}

// Names must match exactly, case included. Branches that can fail return at once, and the others
// run on to the final true.
bool SWindow::OnAttribute(const QString& name, const QString& value, bool loading) {
    const SUiDef* def = AppUiDef();
    int v = 0;
    QMargins m;
    const auto setLength = [&](int* target) { return ParseLengthAttr(value, target); };
    const auto setInt = [&](int* target) { return ParseIntAttr(value, target); };
    const auto setEdges = [&](QMargins* target) {
        if (!ParseEdges(value, &m)) {
            SetAttributeError(QStringLiteral("not 1, 2 or 4 numbers"));
            return false;
        }
        *target = m;
        return true;
    };
    if (name == u"name") {
        SetName(value);
    } else if (name == u"id") {
        return setInt(&m_id);
    } else if (name == u"class") {
        const SAttrList* cls = def ? def->Class(value) : nullptr;
        if (!cls) {
            SetAttributeError(QStringLiteral("no style class named %1").arg(value));
            return false;
        }
        bool ok = true;
        for (const SAttr& a : *cls) {
            // A style class is a list of attributes replayed through this same method. The call
            // stands before `&& ok` on purpose: the other way round, the first bad entry would
            // keep the rest from being applied.
            ok = OnAttribute(a.name, a.value, loading) && ok;
        }
        return ok;
    } else if (name == u"pos") {
        if (!m_layout.ParsePos(value)) {
            SetAttributeError(QStringLiteral("not a position"));
            return false;
        }
    } else if (name == u"size") {
        if (!m_layout.ParseSize(value)) {
            SetAttributeError(QStringLiteral("not a size"));
            return false;
        }
    } else if (name == u"width" || name == u"height") {
        if (!SLayoutParam::ParseDimension(value, &v)) {
            SetAttributeError(QStringLiteral("not a size"));
            return false;
        }
        (name == u"width" ? m_layout.width : m_layout.height) = v;
    } else if (name == u"layout") {
        const QString t = value.trimmed().toLower();
        if (t == u"hbox" || t == u"horizontal") {
            m_childLayout = SLayoutKind::kHBox;
        } else if (t == u"vbox" || t == u"vertical") {
            m_childLayout = SLayoutKind::kVBox;
        } else if (t.isEmpty() || t == u"anchor" || t == u"soui") {
            m_childLayout = SLayoutKind::kAnchor;
        } else {
            SetAttributeError(QStringLiteral("not hbox or vbox"));
            return false;
        }
    } else if (name == u"gravity" || name == u"layout_gravity") {
        // The two names act on different levels: gravity goes to LayoutItems when this window
        // places its children, while layout_gravity travels in m_layout and is read when the
        // parent places this window.
        int g = 0;
        if (!ParseGravity(value, &g)) {
            SetAttributeError(QStringLiteral("not left, center or right"));
            return false;
        }
        (name == u"gravity" ? m_gravity : m_layout.gravity) = g;
    } else if (name == u"weight") {
        return setLength(&m_layout.weight);
    } else if (name == u"interval") {
        return setLength(&m_interval);
    } else if (name == u"extend") {
        return setEdges(&m_layout.extend);
    } else if (name == u"extend_left" || name == u"extend_top" || name == u"extend_right" ||
               name == u"extend_bottom") {
        if (!ParseLengthAttr(value, &v)) {
            return false;
        }
        // Only one side changes, so extend="2" followed by extend_left="8" gives 8,2,2,2.
        QMargins& e = m_layout.extend;
        if (name == u"extend_left") {
            e.setLeft(v);
        } else if (name == u"extend_top") {
            e.setTop(v);
        } else if (name == u"extend_right") {
            e.setRight(v);
        } else {
            e.setBottom(v);
        }
    } else if (name == u"margin") {
        return setEdges(&m_style.margin);
    } else if (name == u"margin-x" || name == u"margin-y") {
        if (!ParseLengthAttr(value, &v)) {
            return false;
        }
        if (name == u"margin-x") {
            m_style.margin.setLeft(v);
            m_style.margin.setRight(v);
        } else {
            m_style.margin.setTop(v);
            m_style.margin.setBottom(v);
        }
    } else if (name == u"inset") {
        return setEdges(&m_style.inset);
    } else if (name == u"skin") {
        // Parsed into a local first, because SetSkin has to compare the new skin with the old one
        // before it replaces it.
        std::shared_ptr<SSkinObj> skin;
        if (!ParseSkinAttr(value, &skin)) {
            return false;
        }
        SetSkin(skin);
    } else if (name == u"focusSkin") {
        return ParseSkinAttr(value, &m_focusSkin);
    } else if (name == u"colorBkgnd") {
        return ParseColorAttr(value, &m_style.bkgndColor);
    } else if (name == u"colorText" || name == u"colorTextHover" || name == u"colorTextPush" ||
               name == u"colorTextDisable") {
        // The indexes are the ones TextColor looks up: 0 normal, 1 hover, 2 pushed, 3 disabled.
        const int index = name == u"colorText"        ? 0
                          : name == u"colorTextHover" ? 1
                          : name == u"colorTextPush"  ? 2
                                                      : 3;
        return ParseColorAttr(value, &m_style.textColor[index]);
    } else if (name == u"font" || name == u"fontHover") {
        // The specification is read against the application's default font and size; without an
        // application, a default QFont and a size of 12 take their place.
        const QFont base = def ? def->DefaultFont() : QFont();
        QFont f;
        if (!ParseFontSpec(value, base, def ? def->DefaultFontSize() : 12, &f)) {
            SetAttributeError(QStringLiteral("not a font"));
            return false;
        }
        if (name == u"font") {
            m_style.font = f;
            // TextFont goes by this flag, since a QFont cannot itself tell whether it was ever
            // set.
            m_style.hasFont = true;
        } else {
            m_style.fontHover = f;
            m_style.hasFontHover = true;
        }
    } else if (name == u"align") {
        const QString t = value.trimmed().toLower();
        // Both bits are cleared first, since AlignmentOf would let an old kTextRight win over a
        // new kTextCenter.
        m_style.textMode &= ~(kTextCenter | kTextRight);
        if (t == u"center") {
            m_style.textMode |= kTextCenter;
        } else if (t == u"right") {
            m_style.textMode |= kTextRight;
        } else if (t != u"left") {
            SetAttributeError(QStringLiteral("not left, center or right"));
            return false;
        }
    } else if (name == u"valign") {
        const QString t = value.trimmed().toLower();
        m_style.textMode &= ~(kTextVCenter | kTextBottom);
        if (t == u"middle" || t == u"center") {
            m_style.textMode |= kTextVCenter;
        } else if (t == u"bottom") {
            m_style.textMode |= kTextBottom;
        } else if (t != u"top") {
            SetAttributeError(QStringLiteral("not top, middle or bottom"));
            return false;
        }
    } else if (name == u"textMode") {
        // Replaces the whole set of bits: align, valign, dotted and multiLines given earlier are
        // lost, and those given later adjust the new value.
        return setInt(&m_style.textMode);
    } else if (name == u"dotted") {
        m_style.textMode = ToBool(value) ? (m_style.textMode | kTextEndEllipsis)
                                         : (m_style.textMode & ~kTextEndEllipsis);
    } else if (name == u"multiLines") {
        // The two bits are always set as opposites here, because Wraps needs word break present
        // and single line absent.
        m_style.textMode = ToBool(value) ? ((m_style.textMode | kTextWordBreak) & ~kTextSingleLine)
                                         : ((m_style.textMode | kTextSingleLine) & ~kTextWordBreak);
    } else if (name == u"maxWidth") {
        return setLength(&m_style.maxWidth);
    } else if (name == u"text") {
        SetWindowText(def ? def->ResolveString(value) : value);
    } else if (name == u"tip") {
        SetToolTipText(def ? def->ResolveString(value) : value);
    } else if (name == u"cursor") {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (!ParseCursor(value, &shape)) {
            SetAttributeError(QStringLiteral("unknown cursor"));
            return false;
        }
        setCursor(shape);
    } else if (name == u"visible" || name == u"show") {
        setVisible(ToBool(value));
    } else if (name == u"display") {
        m_displayWhenHidden = ToBool(value);
    } else if (name == u"enable") {
        EnableWindow(ToBool(value));
    } else if (name == u"focusable") {
        m_focusable = ToBool(value);
        setFocusPolicy(m_focusable ? Qt::StrongFocus : Qt::NoFocus);
    } else if (name == u"drawFocusRect") {
        m_drawFocusRect = ToBool(value);
    } else if (name == u"alpha") {
        return ParseIntAttr(value, &m_style.alpha, 0, 255);
    } else if (name == u"cache" || name == u"sendWheel2Hover") {
        // Qt paints through a back buffer already.
    } else if (name == u"trCtx") {
        m_trCtx = value;
        // The flag makes an empty context count as set, so TrContext stops at this window and does
        // not go on to its parent.
        m_hasTrCtx = true;
    } else if (name == u"data") {
        return setInt(&m_data);
    } else if (name == u"msgTransparent") {
        m_msgTransparent = ToBool(value);
    } else {
        // An unknown name sets no error text, which lets the caller tell it from a bad value.
        return false;
    }
    return true;
}

void SWindow::InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) {
    // The attributes come before the children, so that children are built under a window whose
    // translation context and layout are already in place.
    SLayoutBuilder::ApplyAttributes(this, el, ctx);
    const QString text = Utf8(el.child_value());
    if (!text.isEmpty()) {
        // Applied after the attributes, so the element's own text replaces a text attribute.
        // Unlike that attribute, it does not pass through ResolveString.
        SetWindowText(text);
    }
    SLayoutBuilder::CreateChildren(this, ctx, el);
}

SWindow* SWindow::CreateChildren(const QString& markup, const QString& where) {
    SXmlDoc doc;
    if (!doc.ParseString(markup, where)) {
        return nullptr;
    }
    SBuildContext ctx;
    // `ctx` points at the local document, so nothing built from it may keep the context or a node
    // after this method returns.
    ctx.doc = &doc;
    if (SHostWnd* host = GetHostWnd()) {
        ctx.localClasses = &host->LocalClasses();
    }
    SWindow* first = nullptr;
    // The markup may have several top-level elements, and each becomes a child of this window;
    // comments and text between them are skipped.
    for (pugi::xml_node el = doc.Root(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        SWindow* made = SLayoutBuilder::CreateControl(this, ctx, el);
        // Keeps the first control that was really made; a null result for one element does not end
        // the loop.
        first = first ? first : made;
    }
    RequestRelayout();
    // After the relayout, which is queued first: a control may now lie under the pointer.
    if (SApplication* app = SApplication::Instance()) {
        app->ScheduleHoverCheck();
    }
    return first;
}

bool SWindow::InitFromMarkup(const QString& markup, const QString& where) {
    SXmlDoc doc;
    if (!doc.ParseString(markup, where)) {
        return false;
    }
    SBuildContext ctx;
    ctx.doc = &doc;
    if (SHostWnd* host = GetHostWnd()) {
        ctx.localClasses = &host->LocalClasses();
    }
    // Here the root element describes this window itself and not a new child, unlike in
    // CreateChildren, and its siblings are not read.
    InitFromXml(ctx, doc.Root());
    RequestRelayout();
    return true;
}

// ------------------------------------------------------------------------------------ state

unsigned SWindow::ModifyState(unsigned add, unsigned remove, bool repaint) {
    const unsigned old = m_state;
    // A bit named in both arguments ends up set, because removal comes first. OnStateChanged runs
    // only after a real change and with m_state already updated, so a handler that reads the state
    // sees the new one.
    m_state = (m_state & ~remove) | add;
    if (m_state != old) {
        OnStateChanged(old, m_state);
        if (repaint) {
            update();
        }
    }
    return old;
}

void SWindow::OnStateChanged(unsigned oldState, unsigned newState) {
    EventStateChanged evt(this, oldState, newState);
    FireEvent(evt);
}

void SWindow::SetCheck(bool checked) {
    ModifyState(checked ? kStateChecked : 0, checked ? 0 : kStateChecked);
}

bool SWindow::IsDisabled(bool checkParent) const {
    // isEnabled() is also false when some ancestor is disabled. isEnabledTo(parent) leaves the
    // ancestors out and so tells the window's own setting; without a parent the two mean the same.
    if (checkParent || !parentWidget()) {
        return !isEnabled();
    }
    return !isEnabledTo(parentWidget());
}

void SWindow::EnableWindow(bool enable) {
    setEnabled(enable);
}

void SWindow::SetVisible(bool visible) {
    // The program's own choice wins over the view's: a child it hides stays hidden in view.
    m_outOfView = false;
    setVisible(visible);
    // A window with the display attribute on does not make its siblings move when it is hidden or
    // shown, so no relayout is asked for it.
    if (!m_displayWhenHidden) {
        if (SWindow* parent = GetParentWnd()) {
            parent->RequestRelayout();
        }
    }
}

void SWindow::SetOutOfView(bool outOfView) {
    // m_outOfView is true only while the view did the hiding. A child the program had hidden keeps
    // it false, so the later call with false ends right here and does not show it.
    if (outOfView == m_outOfView) {
        return;
    }
    if (outOfView) {
        if (isHidden()) {
            return;  // hidden by the program: not the view's to show again
        }
        m_outOfView = true;
        hide();
    } else {
        m_outOfView = false;
        show();
    }
}

// ------------------------------------------------------------------------------------- text

void SWindow::SetWindowText(const QString& raw) {
    // The raw text is kept beside the translated one, because OnLanguageChanged has to translate
    // again from the source.
    m_text = raw;
    m_textTr = Tr(raw);
    update();
    // Only a window sized by its content on some side changes its size with the text; for a fixed
    // one the repaint is enough.
    if (m_layout.width == kSizeContent || m_layout.height == kSizeContent) {
        RequestRelayout();
    }
}

void SWindow::SetToolTipText(const QString& raw) {
    m_tip = raw;
    m_tipTr = Tr(raw);
    setToolTip(m_tipTr);
}

QString SWindow::TrContext() const {
    // The nearest window with a context wins, starting with this one; the host's context is used
    // only when none on the way up has its own.
    for (const SWindow* w = this; w; w = w->GetParentWnd()) {
        if (w->m_hasTrCtx) {
            return w->m_trCtx;
        }
    }
    if (SHostWnd* host = GetHostWnd()) {
        return host->TrContext();
    }
    return QString();
}

QString SWindow::Tr(const QString& source) const {
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(source, TrContext()) : source;
}

void SWindow::OnLanguageChanged() {
    // Starts from the raw strings: the already translated text would be looked up as if it were a
    // source string, and not be found.
    m_textTr = Tr(m_text);
    m_tipTr = Tr(m_tip);
    setToolTip(m_tipTr);
    update();
    for (SWindow* child : GetChildWindows()) {
        child->OnLanguageChanged();
    }
    // Translations differ in length, so content-sized windows may need another size.
    RequestRelayout();
}

// ------------------------------------------------------------------------------------ style

void SWindow::SetSkin(std::shared_ptr<SSkinObj> skin) {
    // When no other control draws the old skin (the pool and this window hold it), its decoded
    // image goes: the other card's background alone is 0.7 MB.
    if (m_skin && m_skin != skin && m_skin.use_count() <= 2) {
        m_skin->ReleaseDecoded();
    }
    m_skin = std::move(skin);
    update();
}

std::shared_ptr<SSkinObj> SWindow::FindSkin(const QString& name) {
    SApplication* app = SApplication::Instance();
    return app ? app->Skins().Find(name) : nullptr;
}

QFont SWindow::TextFont() const {
    // MeasureText uses this font as well, so the measured size follows the hover font while the
    // pointer is on the window.
    if ((m_state & kStateHover) && m_style.hasFontHover) {
        return m_style.fontHover;
    }
    if (m_style.hasFont) {
        return m_style.font;
    }
    const SUiDef* def = AppUiDef();
    return def ? def->DefaultFont() : font();
}

QColor SWindow::TextColor() const {
    int index = 0;
    // Disabled beats pushed, and pushed beats hover. A state without a colour of its own falls
    // back to the normal colour and then to black, so a missing colorTextPush does not borrow the
    // hover colour.
    if (IsDisabled(true)) {
        index = 3;
    } else if (m_state & kStatePushed) {
        index = 2;
    } else if (m_state & kStateHover) {
        index = 1;
    }
    if (m_style.textColor[index].isValid()) {
        return m_style.textColor[index];
    }
    return m_style.textColor[0].isValid() ? m_style.textColor[0] : QColor(0, 0, 0);
}

// ----------------------------------------------------------------------------------- layout

QRect SWindow::GetClientRect() const {
    return rect().marginsRemoved(m_style.margin);
}

QRect SWindow::GetTextRect() const {
    // The inset lies inside the margin. A 100x40 window with margin 4 and inset "6,0" has a 92x32
    // client area and an 80x32 text area.
    return GetClientRect().marginsRemoved(m_style.inset);
}

QSize SWindow::MeasureText(const QString& text, int wrapWidth) const {
    const QFontMetrics fm(TextFont());
    // A width of 0 or less means no limit, so the text is then measured unwrapped. The large
    // height of 1 << 20 keeps the wrapped lines from being bounded.
    if (Wraps(m_style.textMode) && wrapWidth > 0) {
        return fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, text).size();
    }
    return fm.size(0, text);
}

QSize SWindow::GetDesiredSize(int widthHint, int heightHint) {
    Q_UNUSED(heightHint);
    const QMargins& mg = m_style.margin;
    const QMargins& in = m_style.inset;
    // The result is the larger of what the children and the text need, taken per side, with the
    // margins added once at the end because they enclose both.
    QSize content(0, 0);
    const QList<SWindow*> children = GetChildWindows();
    if (!children.isEmpty()) {
        std::vector<SLayoutItem> items;
        items.reserve(static_cast<size_t>(children.size()));
        for (SWindow* c : children) {
            // The item borrows the child's layout and calls back into the child, so measuring
            // recurses down the tree. The items must not outlive the children.
            items.push_back({&c->m_layout,
                             [c](int w, int h) { return c->GetDesiredSize(w, h); },
                             c->TakesRoom(),
                             {}});
        }
        content = MeasureItems(m_childLayout, m_interval, items);
    }
    if (!m_textTr.isEmpty()) {
        const int chrome = mg.left() + mg.right() + in.left() + in.right();
        // A hint of 120 with margins 4+4 and insets 6+6 has a chrome of 20, so the text wraps at
        // 100. A negative hint means the width is open; then maxWidth decides, and without that
        // the text stays unwrapped.
        int wrap = -1;
        if (widthHint >= 0) {
            wrap = widthHint - chrome;
        } else if (m_style.maxWidth > 0) {
            wrap = m_style.maxWidth - chrome;
        }
        QSize t = MeasureText(m_textTr, wrap);
        if (m_style.maxWidth > 0) {
            // Caps single-line text too: maxWidth 100 less a chrome of 20 leaves 80. qMax keeps
            // the width from going negative when the chrome alone exceeds maxWidth.
            t.setWidth(qMin(t.width(), qMax(0, m_style.maxWidth - chrome)));
        }
        t += QSize(in.left() + in.right(), in.top() + in.bottom());
        content = content.expandedTo(t);
    }
    return content + QSize(mg.left() + mg.right(), mg.top() + mg.bottom());
}

void SWindow::UpdateChildrenPosition() {
    // Noted even when there are no children, and before they are placed, so that resizeEvent can
    // tell that this size has been dealt with.
    m_laidOutSize = size();
    const QList<SWindow*> children = GetChildWindows();
    if (children.isEmpty()) {
        return;
    }
    std::vector<SLayoutItem> items;
    items.reserve(static_cast<size_t>(children.size()));
    for (SWindow* c : children) {
        items.push_back({&c->m_layout,
                         [c](int w, int h) { return c->GetDesiredSize(w, h); },
                         c->TakesRoom(),
                         {}});
    }
    LayoutItems(m_childLayout, m_gravity, m_interval, GetClientRect(), items);
    for (size_t i = 0; i < items.size(); ++i) {
        SWindow* c = children[static_cast<qsizetype>(i)];
        // A child that takes no room keeps its old geometry, but its own children are still placed
        // within it. Items and children run in the same order, which is what ties a result to its
        // window.
        if (items[i].takesRoom) {
            c->setGeometry(items[i].result);
        }
        // Called explicitly because setGeometry sends no resize event when the size stays the
        // same, although something deeper in the tree may have changed.
        c->UpdateChildrenPosition();
    }
}

void SWindow::RequestRelayout(bool now) {
    if (SHostWnd* host = GetHostWnd()) {
        host->ScheduleLayout(now);
        return;
    }
    // Without a host the topmost window of the chain does the work, since a change in one child
    // may shift everything around it.
    SWindow* top = this;
    while (SWindow* p = top->GetParentWnd()) {
        top = p;
    }
    if (now) {
        top->UpdateChildrenPosition();
        return;
    }
    // Many requests before the event loop runs again are merged into one layout; the flag is
    // cleared before that layout, so a request made during it queues another.
    if (top->m_relayoutQueued) {
        return;
    }
    top->m_relayoutQueued = true;
    // Passing `top` as the context object drops the call if that window is destroyed before the
    // timer fires.
    QTimer::singleShot(0, top, [top] {
        top->m_relayoutQueued = false;
        top->UpdateChildrenPosition();
    });
}

// ------------------------------------------------------------------------------------- tree

SWindow* SWindow::GetParentWnd() const {
    return qobject_cast<SWindow*>(parentWidget());
}

QList<SWindow*> SWindow::GetChildWindows() const {
    QList<SWindow*> out;
    for (QObject* o : children()) {
        if (auto* w = qobject_cast<SWindow*>(o)) {
            out << w;
        }
    }
    return out;
}

SWindow* SWindow::ChildWindowAt(int index) const {
    for (QObject* o : children()) {
        if (auto* w = qobject_cast<SWindow*>(o)) {
            // Only child windows count towards the index, not other QObjects such as timers. A
            // negative index never reaches 0 and so finds nothing.
            if (index-- == 0) {
                return w;
            }
        }
    }
    return nullptr;
}

SWindow* SWindow::FindChild(const std::function<bool(const SWindow*)>& match, int depth) const {
    // Depth 1 searches the direct children only, a negative depth has no limit, and 0 finds
    // nothing.
    if (depth == 0) {
        return nullptr;
    }
    // Breadth first: a direct child wins over a deeper namesake.
    const QList<SWindow*> children = GetChildWindows();
    for (SWindow* c : children) {
        if (match(c)) {
            return c;
        }
    }
    // Below this level the subtrees are searched one after the other, so a deep match under the
    // first child wins over a shallower one under the second.
    for (SWindow* c : children) {
        if (SWindow* found = c->FindChild(match, depth < 0 ? -1 : depth - 1)) {
            return found;
        }
    }
    return nullptr;
}

SWindow* SWindow::FindChildByName(const QString& name, int depth) const {
    // An empty name would otherwise match the first window that has no name.
    if (name.isEmpty()) {
        return nullptr;
    }
    return FindChild([&name](const SWindow* w) { return w->m_name == name; }, depth);
}

SWindow* SWindow::FindChildByID(int id, int depth) const {
    return FindChild([id](const SWindow* w) { return w->m_id == id; }, depth);
}

SHostWnd* SWindow::GetHostWnd() const {
    return SHostWnd::FromWidget(window());
}

void SWindow::InsertChild(SWindow* child, int index) {
    if (!child || child == this) {
        return;
    }
    // Appending is the common case (a page of thousands of items is built one by one): it must
    // not look at the children already there. Only an insertion before a given child searches.
    SWindow* next = index >= 0 ? ChildWindowAt(index) : nullptr;
    child->setParent(this);
    // stackUnder also moves the child within children(), the order that layout and lookup go by:
    // index 1 among A, B, C puts it between A and B. Without a child at that index it stays last.
    if (next) {
        child->stackUnder(next);
    }
    // setParent hides a widget, so it has to be shown again, except when it was hidden explicitly,
    // for example by visible="0".
    if (!(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden())) {
        child->show();
    }
    RequestRelayout();
}

void SWindow::DestroyChild(SWindow* child) {
    if (!child || child->parentWidget() != this) {
        return;
    }
    // Deferred: the child may be the sender of the event whose handler destroys it.
    child->hide();
    // Taken out of children() at once, so that layout and searches no longer meet it while the
    // object itself waits for the event loop to delete it.
    child->setParent(nullptr);
    child->deleteLater();
    RequestRelayout();
    if (SApplication* app = SApplication::Instance()) {
        app->ScheduleHoverCheck();
    }
}

void SWindow::DestroyAllChildren() {
    // GetChildWindows returns a separate list, so DestroyChild can remove children while the loop
    // runs.
    for (SWindow* c : GetChildWindows()) {
        DestroyChild(c);
    }
}

// ----------------------------------------------------------------------------------- events

bool SWindow::FireEvent(SEvent& evt) {
    // A handler that returns true ends the event here, and the host does not see it.
    if (m_events.Fire(evt)) {
        return true;
    }
    if (SHostWnd* host = GetHostWnd()) {
        return host->OnFireEvent(evt);
    }
    return false;
}

bool SWindow::FireCommand() {
    EventCmd evt(this);
    return FireEvent(evt);
}

void SWindow::OnClick() {
    // A window with neither id nor name gives a handler nothing to know it by, so its clicks raise
    // no command.
    if (m_id != 0 || !m_name.isEmpty()) {
        FireCommand();
    }
}

// --------------------------------------------------------------------------------- painting

void SWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scales 0..255 to 0..1, so 128 paints at about half strength. It covers this window's own
    // drawing; child windows paint with their own alpha.
    if (m_style.alpha < 255) {
        p.setOpacity(m_style.alpha / 255.0);
    }
    OnPaint(p);
}

void SWindow::OnPaint(QPainter& p) {
    DrawBackground(p);
    DrawContent(p);
    if (FocusVisible()) {
        DrawFocus(p);
    }
}

int SWindow::SkinStateIndex() const {
    if (IsDisabled(true)) {
        return 3;
    }
    // A checked window uses the pushed image, but TextColor does not look at the checked bit, so
    // its text keeps the normal or hover colour.
    if (m_state & (kStatePushed | kStateChecked)) {
        return 2;
    }
    return (m_state & kStateHover) ? 1 : 0;
}

void SWindow::DrawBackground(QPainter& p) {
    // The colour is laid down first, so it shows through the transparent parts of the skin.
    if (m_style.bkgndColor.isValid()) {
        p.fillRect(rect(), m_style.bkgndColor);
    }
    if (m_skin) {
        m_skin->Draw(p, rect(), SkinStateIndex());
    }
}

void SWindow::DrawContent(QPainter& p) {
    if (!m_textTr.isEmpty()) {
        DrawText(p, m_textTr, GetTextRect(), m_style.textMode);
    }
}

void SWindow::DrawFocus(QPainter& p) {
    // A focus skin replaces the dotted frame and is drawn whether or not drawFocusRect is set.
    if (m_focusSkin) {
        m_focusSkin->Draw(p, GetClientRect(), 0);
        return;
    }
    if (!m_drawFocusRect) {
        return;
    }
    QPen pen(TextColor());
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // drawRect puts its far lines one pixel beyond the given width and height, hence -2 there: in
    // a client area 100 wide the lines fall on pixels 1 and 98, one pixel inside each edge.
    p.drawRect(GetClientRect().adjusted(1, 1, -2, -2));
}

void SWindow::DrawText(QPainter& p, const QString& text, const QRect& rc, int mode) {
    if (text.isEmpty() || rc.isEmpty()) {
        return;
    }
    const QFont f = TextFont();
    p.setFont(f);
    p.setPen(TextColor());
    int flags = static_cast<int>(AlignmentOf(mode));
    QString shown = text;
    if (Wraps(mode)) {
        flags |= Qt::TextWordWrap;
    } else {
        flags |= Qt::TextSingleLine;
        // Only unwrapped text is shortened; it is elided with the same font it is drawn in, so the
        // cut fits the width of `rc`.
        if (mode & kTextEndEllipsis) {
            shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, rc.width());
        }
    }
    p.drawText(rc, flags, shown);
}

// ------------------------------------------------------------------------------------ input

void SWindow::enterEvent(QEnterEvent* event) {
    ModifyState(kStateHover, 0);
    QWidget::enterEvent(event);
}

void SWindow::leaveEvent(QEvent* event) {
    ModifyState(0, kStateHover);
    QWidget::leaveEvent(event);
}

void SWindow::mousePressEvent(QMouseEvent* event) {
    // Qt passes an ignored mouse event on to the parent, so a press on a transparent label acts on
    // the control beneath it.
    if (m_msgTransparent) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (m_focusable) {
            setFocus(Qt::MouseFocusReason);
        }
        ModifyState(kStatePushed, 0);
    }
    event->accept();
}

void SWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (m_msgTransparent) {
        event->ignore();
        return;
    }
    // A click needs both halves on this window: the press sets kStatePushed, and Qt sends the
    // release here even when the pointer has left, hence the test of the position. A release
    // outside only clears the state.
    if (event->button() == Qt::LeftButton && (m_state & kStatePushed)) {
        // Cleared before OnClick, so that a handler finds the window no longer pushed.
        ModifyState(0, kStatePushed);
        if (rect().contains(event->position().toPoint())) {
            OnClick();
        }
    }
    event->accept();
}

void SWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this event in place of the second press. Without it kStatePushed would stay clear
    // and the second of two quick clicks would be lost.
    mousePressEvent(event);
}

void SWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (m_msgTransparent) {
        event->ignore();
        return;
    }
    // Only the control under the cursor raises the event; containers do not raise it again. The
    // menu key opens it below the focused control.
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? QPoint(0, height()) : event->pos();
    // The position is given in the coordinates of the top-level window, not of this control.
    EventCtxMenu evt(this, mapTo(window(), at));
    FireEvent(evt);
    event->accept();
}

void SWindow::focusInEvent(QFocusEvent* event) {
    // Focus gained by a click or from a popup shows no mark, while focus from the Tab key, and
    // other reasons such as a call from code, does.
    switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:
            m_focusVisible = false;
            break;
        case Qt::ActiveWindowFocusReason:
            break;  // the window came back: the focus shows as it did
        default:
            m_focusVisible = true;
            break;
    }
    update();
    QWidget::focusInEvent(event);
}

void SWindow::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void SWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt delays the resize event of a hidden widget until it is shown; by then
    // UpdateChildrenPosition may have handled this size already.
    if (size() != m_laidOutSize) {
        UpdateChildrenPosition();
    }
}

void SWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Qt also sends this change to the children when a parent is enabled or disabled, so the
        // bit follows the effective state and not only the window's own setting.
        const bool disabled = !isEnabled();
        ModifyState(disabled ? kStateDisabled : 0, disabled ? 0 : kStateDisabled);
    }
    QWidget::changeEvent(event);
}

}  // namespace qv7
