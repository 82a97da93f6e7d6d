/*
 * Turns the words of a remote caller into an effect id and a key number. Both functions keep no
 * state and report failure in their result, an effect lookup with a Problem and a message ready
 * for the caller.
 */
#include "remote/EffectResolver.h"

#include <QStringList>

namespace qv7 {
namespace {

QString Quoted(const QString& word) {
    return QLatin1Char('"') + word + QLatin1Char('"');
}

}  // namespace

ResolvedEffect ResolveEffect(const std::vector<BoardEffect>& effects, const QString& word) {
    using Problem = ResolvedEffect::Problem;
    if (word.trimmed().isEmpty()) {
        return {Problem::Empty, -1,
                QStringLiteral("no effect named: give an id, a name or a resource name")};
    }
    if (word.size() > kRemoteArgumentLimit) {
        return {Problem::TooLong, -1,
                QStringLiteral("the effect is named with %1 characters; at most %2 are taken")
                    .arg(word.size())
                    .arg(kRemoteArgumentLimit)};
    }
    bool isNumber = false;
    const int number = word.toInt(&isNumber);
    // A number that is no effect's id is not an error yet: it goes on to the names, so an effect
    // called "112" can be reached by name as long as no effect has the id 112.
    if (isNumber) {
        for (const BoardEffect& effect : effects) {
            if (effect.id == number) {
                return {Problem::None, number, {}};
            }
        }
    }
    // Names first (custom effects are known by theirs), then resources.
    std::vector<const BoardEffect*> named;
    for (const BoardEffect& effect : effects) {
        if (effect.name == word) {
            named.push_back(&effect);
        }
    }
    // Resources count only when no name matched. Two effects with the same name are therefore
    // ambiguous even if a resource name would have settled it.
    if (named.empty()) {
        for (const BoardEffect& effect : effects) {
            if (!effect.resource.isEmpty() &&
                effect.resource.compare(word, Qt::CaseInsensitive) == 0) {
                named.push_back(&effect);
            }
        }
    }
    if (named.size() == 1) {
        return {Problem::None, named.front()->id, {}};
    }
    if (named.empty()) {
        return {
            Problem::Unknown, -1,
            QStringLiteral("no effect is called %1 (qv7ctl list shows them)").arg(Quoted(word))};
    }
    QStringList ids;
    for (const BoardEffect* effect : named) {
        ids << QString::number(effect->id);
    }
    return {Problem::Ambiguous, -1,
            QStringLiteral("%1 names %2 effects (ids %3): give the id")
                .arg(Quoted(word))
                .arg(named.size())
                .arg(ids.join(QStringLiteral(", ")))};
}

// "c" gives 'C' - 'A' + 1 = 3. An empty or longer string gives 0, which is free as a marker
// because keys start at 1.
int KeyNumberOf(const QString& letter) {
    if (letter.size() != 1) {
        return 0;
    }
    const char16_t c = letter.at(0).toUpper().unicode();
    return c >= u'A' && c <= u'D' ? c - u'A' + 1 : 0;
}

}  // namespace qv7
