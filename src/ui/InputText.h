// The rules a typed name must pass before the input dialog accepts it, and the names a custom
// effect gets from its file.
#pragma once

#include <QString>

namespace qv7 {

enum class InputCheck {
    Accepted,
    Empty,    // nothing but blanks
    TooLong,  // longer than the maximum length
};

// `raw` without line feeds, carriage returns, spaces and tabs at both ends goes to `accepted`;
// a `maxLength` of -1 means no limit.
InputCheck CheckInputText(const QString& raw, int maxLength, QString* accepted);

// The tip text of each refusal (the program's Chinese text; the translator gives the English).
QString InputCheckMessage(InputCheck check, int maxLength);

// The titles of the name dialog.
inline constexpr const char* kRenameTitle = "修改名称";
inline constexpr const char* kAddCustomTitle = "添加自定义特效";

// Longest name of a custom effect: 21 characters in the English interface, 5 in the Chinese one.
inline constexpr int kNameLimitEnglish = 21;
inline constexpr int kNameLimitChinese = 5;
inline int NameLimitFor(int languageFlag) {
    return languageFlag != 0 ? kNameLimitEnglish : kNameLimitChinese;
}

// The file title of `path`: the part after the last "/", cut before its last "." when it has one.
QString FileTitleOf(const QString& path);

}  // namespace qv7
