/*
 * Converts attribute text into numbers, lengths, flags, colours and margins, and escapes text for
 * markup. ParseInt is the base of the numeric parsers: ParseLength and ParseComponent narrow its
 * range, and the list parsers apply those two to each part. The parsers that return bool write
 * their results only after the whole text has been accepted, so a caller's default survives bad
 * input.
 */
#include "toolkit/Values.h"

#include <QStringList>

namespace qv7 {
namespace {

// Goes through ParseInt, so a component may have spaces around it or be written in hex.
bool ParseComponent(QStringView text, int* out, int maxValue) {
    int v = 0;
    if (!ParseInt(text, &v) || v < 0 || v > maxValue) {
        return false;
    }
    *out = v;
    return true;
}

}  // namespace

bool ParseInt(QStringView text, int* out) {
    QStringView t = text.trimmed();
    // The unit is dropped without scaling: "12dp" and "12px" both give 12.
    if (t.endsWith(u"dp", Qt::CaseInsensitive) || t.endsWith(u"px", Qt::CaseInsensitive)) {
        t.chop(2);
        t = t.trimmed();
    }
    if (t.isEmpty()) {
        return false;
    }
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    // Sign and unit are gone by now, so "-0x10dp" is read as hex 10 and gives -16. A bare "0x"
    // stays decimal and fails below.
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        base = 16;
        t = t.mid(2);
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    // Both signs of the largest int are accepted; anything beyond is refused rather than wrapped.
    if (!ok || v > 0x7fffffffLL || t.isEmpty() || t.front() == u'-' || t.front() == u'+') {
        return false;
    }
    *out = negative ? static_cast<int>(-v) : static_cast<int>(v);
    return true;
}

bool ParseLength(QStringView text, int* out) {
    int v = 0;
    if (!ParseInt(text, &v) || v > kMaxLength || v < -kMaxLength) {
        return false;
    }
    *out = v;
    return true;
}

int ToInt(QStringView text, int fallback) {
    int v = 0;
    return ParseInt(text, &v) ? v : fallback;
}

bool ToBool(QStringView text) {
    const QStringView t = text.trimmed();
    // Only empty text and a plain "0" are false; any other word, even "false", counts as true.
    return !(t.isEmpty() || t == u"0");
}

bool ParseColor(QStringView text, QColor* out) {
    const QStringView t = text.trimmed();
    if (t.startsWith(u'#')) {
        const QStringView hex = t.mid(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return false;
        }
        bool ok = false;
        const uint v = hex.toUInt(&ok, 16);
        if (!ok) {
            return false;
        }
        // With eight digits alpha comes last: "#FF000080" is red with alpha 128. Six digits give
        // an opaque colour.
        if (hex.size() == 6) {
            *out = QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        } else {
            *out = QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        }
        return true;
    }
    const bool hasAlpha = t.startsWith(u"rgba(", Qt::CaseInsensitive);
    if (!hasAlpha && !t.startsWith(u"rgb(", Qt::CaseInsensitive)) {
        return false;
    }
    if (!t.endsWith(u')')) {
        return false;
    }
    // Cuts the prefix, 5 characters for "rgba(" and 4 for "rgb(", and the closing bracket, so
    // "rgb(1,2,3)" leaves "1,2,3".
    const QStringView inner = t.mid(hasAlpha ? 5 : 4).chopped(1);
    const auto parts = inner.split(u',');
    if (parts.size() != (hasAlpha ? 4 : 3)) {
        return false;
    }
    // Alpha starts at 255, so the three parts of rgb() give an opaque colour.
    int c[4] = {0, 0, 0, 255};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!ParseComponent(parts[i], &c[i], 255)) {
            return false;
        }
    }
    *out = QColor(c[0], c[1], c[2], c[3]);
    return true;
}

bool ParseEdges(QStringView text, QMargins* out) {
    const auto parts = text.split(u',');
    int v[4] = {0, 0, 0, 0};
    // Stops at four parts to stay inside `v`; a longer list is then refused by the switch.
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        if (!ParseLength(parts[i], &v[i])) {
            return false;
        }
    }
    // One value serves all sides. Two are horizontal, then vertical: "4,2" gives 4 left and right,
    // 2 top and bottom. Four go left, top, right, bottom. Three are refused.
    switch (parts.size()) {
        case 1:
            *out = QMargins(v[0], v[0], v[0], v[0]);
            return true;
        case 2:
            *out = QMargins(v[0], v[1], v[0], v[1]);
            return true;
        case 4:
            *out = QMargins(v[0], v[1], v[2], v[3]);
            return true;
        default:
            return false;
    }
}

bool ParseIntPair(QStringView text, int* a, int* b) {
    const auto parts = text.split(u',');
    int x = 0;
    int y = 0;
    // Both parts are checked before either result is written, so the caller never gets half a
    // pair.
    if (parts.size() != 2 || !ParseLength(parts[0], &x) || !ParseLength(parts[1], &y)) {
        return false;
    }
    *a = x;
    *b = y;
    return true;
}

QString EscapeMarkup(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    // Each source character is handled once, so the "&" of an inserted entity is not escaped
    // again: "a<b" becomes "a&lt;b".
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            default:
                // XML 1.0 does not allow these control characters even when escaped, so they are
                // dropped. The break leaves the switch, which skips the append below; the same
                // goes for 0xfffe and 0xffff.
                if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
                    break;
                }
                if (c.unicode() == 0xfffe || c.unicode() == 0xffff) {
                    break;
                }
                out += c;
        }
    }
    return out;
}

}  // namespace qv7
