/*
 * Checks typed names and derives a default name from a file path. The functions keep no state:
 * CheckInputText returns a verdict, and InputCheckMessage turns that verdict into the text to
 * show.
 */
#include "ui/InputText.h"

namespace qv7 {
namespace {

bool IsTrimmed(QChar c) {
    return c == u'\n' || c == u'\r' || c == u' ' || c == u'\t';
}

}  // namespace

// `accepted` is written only on success, so a refused input leaves the caller's string as it was.
// The length is measured after trimming and in UTF-16 units: with a limit of 2, "  ab " passes as
// "ab".
InputCheck CheckInputText(const QString& raw, int maxLength, QString* accepted) {
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && IsTrimmed(raw[begin])) {
        ++begin;
    }
    while (end > begin && IsTrimmed(raw[end - 1])) {
        --end;
    }
    const QString text = raw.mid(begin, end - begin);
    if (text.isEmpty()) {
        return InputCheck::Empty;
    }
    if (maxLength != -1 && text.size() > maxLength) {
        return InputCheck::TooLong;
    }
    *accepted = text;
    return InputCheck::Accepted;
}

QString InputCheckMessage(InputCheck check, int maxLength) {
    switch (check) {
        case InputCheck::Empty:
            return QStringLiteral("输入文本不能为空！");
        case InputCheck::TooLong:
            return QStringLiteral("输入的字符个数大于%1！").arg(maxLength);
        case InputCheck::Accepted:
            break;
    }
    return {};
}

// The folder is cut off first, so a dot in a folder name does no harm: "/a.b/song" gives "song".
// Only the last extension goes: "song.v2.mp3" gives "song.v2", and ".mp3" gives an empty title.
QString FileTitleOf(const QString& path) {
    QString title = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = title.lastIndexOf(u'.');
    if (dot >= 0) {
        title.truncate(dot);
    }
    return title;
}

}  // namespace qv7
