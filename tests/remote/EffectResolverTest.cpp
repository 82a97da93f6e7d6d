// Which effect a remote caller's word names: id, exact name, resource name in any case, and the
// words that name none, several, or are no names at all.
#include "remote/EffectResolver.h"

#include <gtest/gtest.h>

namespace qv7 {
namespace {

using Problem = ResolvedEffect::Problem;

// Looks words up on a small fixed board and checks the problem, id and message of each result
// together. The rows of one table feed a parameterised test, so each row passes or fails on its
// own. The board is built to make lookups collide: two effects share a name, one is named like an
// id, and one has the resource name of another in capitals. Further tests cover the text of an
// ambiguous result and the numbers of the key letters.
const std::vector<BoardEffect> kBoard = {
    {3600, "Host", "Come to the stage", "zcr_ccyx", "Num 1"},
    {3604, "Host", "Cheering applause", "zcr_hhzs", ""},
    {6000, "Custom", "Twin", "", ""},
    {6001, "Custom", "Twin", "", ""},
    {6002, "Custom", "4400", "", ""},      // a user's name that looks like an id
    {6003, "Custom", "ZCR_HHZS", "", ""},  // a name that is also a resource name
};

// Rows that expect a problem also expect the id -1, so a failed lookup cannot pass with a usable
// id left in it.
struct Case {
    const char* what;
    QString word;
    Problem problem;
    int id;
};

class ResolveTest : public ::testing::TestWithParam<Case> {};

TEST_P(ResolveTest, Resolves) {
    const Case& c = GetParam();
    const ResolvedEffect found = ResolveEffect(kBoard, c.word);
    EXPECT_EQ(found.problem, c.problem) << c.what;
    EXPECT_EQ(found.id, c.id) << c.what;
    // Both directions are checked: a failure must carry a message, and a success must leave it
    // empty.
    EXPECT_EQ(found.message.isEmpty(), c.problem == Problem::None) << c.what;
}

// The rows fix the order of the lookups. "ZCR_HHZS" is the exact name of 6003 and, ignoring case,
// the resource name of 3604; the name wins. "zcr_HHZS" is nobody's exact name, so it falls through
// to the resource name and gives 3604.
INSTANTIATE_TEST_SUITE_P(
    Words, ResolveTest,
    ::testing::Values(
        Case{"id", "3604", Problem::None, 3604},
        Case{"exact name", "Cheering applause", Problem::None, 3604},
        Case{"name in another case is no name", "cheering applause", Problem::Unknown, -1},
        Case{"resource name, any case", "ZCR_ccyx", Problem::None, 3600},
        Case{"a name wins over a resource name", "ZCR_HHZS", Problem::None, 6003},
        Case{"a resource name in another case", "zcr_HHZS", Problem::None, 3604},
        Case{"a number that is no id is a name", "4400", Problem::None, 6002},
        Case{"two effects of one name", "Twin", Problem::Ambiguous, -1},
        Case{"unknown", "Applause", Problem::Unknown, -1}, Case{"empty", "", Problem::Empty, -1},
        Case{"blanks only", "  \t", Problem::Empty, -1},
        Case{"longer than a path", QString(kRemoteArgumentLimit + 1, u'x'), Problem::TooLong, -1},
        Case{"10,000 characters", QString(10000, u'x'), Problem::TooLong, -1},
        Case{"as long as a path", QString(kRemoteArgumentLimit, u'x'), Problem::Unknown, -1}));

TEST(ResolveTest, AmbiguityNamesTheIds) {
    const ResolvedEffect found = ResolveEffect(kBoard, QStringLiteral("Twin"));
    EXPECT_TRUE(found.message.contains(QStringLiteral("6000"))) << found.message.toStdString();
    EXPECT_TRUE(found.message.contains(QStringLiteral("6001"))) << found.message.toStdString();
}

TEST(KeyNumberTest, LettersAToDInEitherCase) {
    // Zero stands for no key. "E" and "@" are the neighbours just outside the range A to D, and
    // "AB" shows that one valid first letter is not enough.
    const std::vector<std::pair<QString, int>> cases = {
        {"A", 1}, {"b", 2}, {"C", 3}, {"d", 4}, {"E", 0}, {"", 0}, {"AB", 0}, {"1", 0}, {"@", 0}};
    for (const auto& [letter, number] : cases) {
        EXPECT_EQ(KeyNumberOf(letter), number) << letter.toStdString();
    }
}

}  // namespace
}  // namespace qv7
