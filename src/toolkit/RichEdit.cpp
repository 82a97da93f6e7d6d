/*
 * Wraps a QLineEdit in an SWindow: the window takes the attributes and the layout, the line edit
 * holds the text and handles keys and selection. User edits pass through LimitValidator and then
 * the textEdited handler, which raises EventTextChanged. SetWindowText avoids both, the first by
 * the m_settingText flag and the second because setText() does not send textEdited. m_lastText
 * must follow the text, as the handler compares against it to tell a real edit from a refused one.
 */
#include "toolkit/RichEdit.h"

#include "toolkit/Application.h"
#include "toolkit/Menu.h"
#include "toolkit/Values.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

namespace qv7 {
namespace {

// Item ids of XML_EDITMENU.
enum EditMenuId { kCut = 1, kCopy = 2, kPaste = 3, kDelete = 4, kSelectAll = 5 };

// Refuses growth past the limit, keeping what was there: typing stops, a paste is cut to what
// fits. Text set by the program is never validated, so it may stay longer.
class LimitValidator : public QValidator {
public:
    // The limit and the flag are read through pointers into the owning SRichEdit at each
    // validation, so a new limit holds from the next change on. As a child of the edit, the
    // validator is deleted with it.
    LimitValidator(QLineEdit* edit, const int* limit, const bool* setting)
        : QValidator(edit), m_limit(limit), m_setting(setting) {
        // The line edit holds the changed text already while it validates; remember the length
        // before each change here.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_previous = text.size(); });
    }

    State validate(QString& input, int& pos) const override {
        const int limit = *m_limit;
        const qsizetype old = m_previous;
        // Text set by the program, a negative limit (none), text that fits and text that did not
        // grow all pass. The last case lets the user shorten over-long program text step by step.
        if (*m_setting || limit < 0 || input.size() <= limit || input.size() <= old) {
            return Acceptable;
        }
        // The cut ends at the cursor, just behind the new characters. With limit 10, 8 old
        // characters and 5 pasted at position 3, input is 13 long and pos is 8: the 3 at 5..8 go,
        // the end of the paste, and the old text behind stays. Where the old text is over the
        // limit, its own length is the bar, so 15 plus one key loses that key.
        const qsizetype excess = input.size() - qMax<qsizetype>(limit, old);
        const qsizetype cut = qMin<qsizetype>(excess, pos);
        input.remove(pos - cut, cut);
        pos -= static_cast<int>(cut);
        // When fewer characters stand before the cursor than have to go, the text is still too
        // long, and Invalid makes the line edit restore what it had.
        return input.size() > qMax<qsizetype>(limit, old) ? Invalid : Acceptable;
    }

private:
    const int* m_limit;
    const bool* m_setting;
    qsizetype m_previous = 0;
};

class SEditBox : public QLineEdit {
public:
    explicit SEditBox(QWidget* parent) : QLineEdit(parent) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        SApplication* app = SApplication::Instance();
        if (!app || !app->Resources().Has(QStringLiteral("smenu:xml_editmenu"))) {
            QLineEdit::contextMenuEvent(event);
            return;
        }
        SMenu menu;
        if (!menu.LoadMenu(QStringLiteral("smenu:xml_editmenu"))) {
            QLineEdit::contextMenuEvent(event);
            return;
        }
        const bool has = hasSelectedText();
        menu.EnableMenuItem(kCut, has && !isReadOnly());
        menu.EnableMenuItem(kCopy, has);
        menu.EnableMenuItem(kPaste,
                            !isReadOnly() && !QGuiApplication::clipboard()->text().isEmpty());
        menu.EnableMenuItem(kDelete, has && !isReadOnly());
        menu.EnableMenuItem(kSelectAll, !text().isEmpty());
        const QPoint at = event->globalPos();
        switch (menu.TrackPopupMenu(kTpmReturnCmd, at.x(), at.y(), nullptr)) {
            case kCut:
                cut();
                break;
            case kCopy:
                copy();
                break;
            case kPaste:
                paste();
                break;
            case kDelete:
                del();
                break;
            case kSelectAll:
                selectAll();
                break;
            default:
                break;
        }
        event->accept();
    }
};

}  // namespace

SRichEdit::SRichEdit(QWidget* parent) : SWindow(parent), m_edit(new SEditBox(this)) {
    SetObjectClass(QStringLiteral("richedit"));
    m_edit->setFrame(false);
    m_edit->setValidator(new LimitValidator(m_edit, &m_maxLength, &m_settingText));
    m_edit->setAttribute(Qt::WA_TranslucentBackground);
    m_focusable = true;
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the control lands in the line edit, which takes the keys.
    setFocusProxy(m_edit);
    setCursor(Qt::IBeamCursor);
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A key refused at the limit still reports an edit; only real changes count.
        if (text == m_lastText) {
            return;
        }
        // Stored before the event goes out: a handler may call SetWindowText, which sets
        // m_lastText itself, and that newer value must not be overwritten.
        m_lastText = text;
        EventTextChanged evt(this);
        FireEvent(evt);
    });
    ApplyLook();
}

void SRichEdit::ApplyLook() {
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, TextColor());
    m_edit->setPalette(pal);
    m_edit->setFont(TextFont());
    const int mode = Style().textMode;
    m_edit->setAlignment(((mode & kTextRight)    ? Qt::AlignRight
                          : (mode & kTextCenter) ? Qt::AlignHCenter
                                                 : Qt::AlignLeft) |
                         Qt::AlignVCenter);
}

bool SRichEdit::OnAttribute(const QString& name, const QString& value, bool loading) {
    int v = 0;
    if (name == u"maxBuf") {
        if (!ParseIntAttr(value, &v, -1)) {
            return false;
        }
        SetMaxLength(v);
        return true;
    }
    if (name == u"multiLines") {
        if (ToBool(value)) {
            SetAttributeError(QStringLiteral("only single-line inputs are supported"));
            return false;
        }
        return true;
    }
    if (name == u"readOnly") {
        SetReadOnly(ToBool(value));
        return true;
    }
    if (name == u"password") {
        m_edit->setEchoMode(ToBool(value) ? QLineEdit::Password : QLineEdit::Normal);
        return true;
    }
    if (name == u"wordWrap" || name == u"autoVscroll" || name == u"autoHscroll" ||
        name == u"transparent" || name == u"wantReturn" || name == u"wantTab" ||
        name == u"autoWordSel") {
        // A single line scrolls sideways by itself and is always drawn over the skin.
        return true;
    }
    if (name == u"text") {
        // Going through SetWindowText keeps the text whole whether "maxBuf" comes before or after
        // it.
        SetWindowText(value);
        return true;
    }
    const bool ok = SWindow::OnAttribute(name, value, loading);
    // An inherited attribute may have changed the font, colour or text mode, of which the line
    // edit holds its own copies.
    if (ok) {
        ApplyLook();
    }
    return ok;
}

void SRichEdit::SetWindowText(const QString& text) {
    // Text from the program is never cut by the limit.
    m_settingText = true;
    m_edit->setText(text);
    m_settingText = false;
    m_lastText = text;
    m_edit->setCursorPosition(static_cast<int>(text.size()));
}

QString SRichEdit::GetWindowText(bool) const {
    return m_edit->text();
}

void SRichEdit::SetMaxLength(int length) {
    // Text that is already longer stays as it is, since the validator acts on growth alone.
    m_maxLength = length < 0 ? -1 : length;
}

void SRichEdit::SetSel(int start, int end) {
    const int size = static_cast<int>(m_edit->text().size());
    // With 8 characters, SetSel(2, 99) selects 2..8 and SetSel(0, -1) selects everything. An end
    // before the start gives a negative length, which QLineEdit takes as a selection to the left.
    const int s = qBound(0, start, size);
    const int e = end < 0 ? size : qBound(0, end, size);
    m_edit->setSelection(s, e - s);
}

void SRichEdit::SetReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

QSize SRichEdit::GetDesiredSize(int widthHint, int heightHint) {
    Q_UNUSED(widthHint);
    Q_UNUSED(heightHint);
    const QMargins& m = Style().margin;
    const QMargins& in = Style().inset;
    // Room for one line of text, whatever the content. A font height of 15 with margins of 1 and
    // insets of 2 on each side gives 106 x 25.
    const int h = QFontMetrics(TextFont()).height() + 4;
    return QSize(100 + m.left() + m.right() + in.left() + in.right(),
                 h + m.top() + m.bottom() + in.top() + in.bottom());
}

void SRichEdit::UpdateChildrenPosition() {
    m_edit->setGeometry(GetTextRect());
    SWindow::UpdateChildrenPosition();
}

// The line edit paints its own text, selection and cursor.
void SRichEdit::DrawContent(QPainter&) {}

void SRichEdit::DrawFocus(QPainter&) {}

}  // namespace qv7
