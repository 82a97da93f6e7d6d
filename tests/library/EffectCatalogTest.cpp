// The built-in catalog and the lookup from effect ids.
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using qv7::EffectRecord;

// The groups must lie in the table one after another without gap or overlap. The running index
// starts at 0 and grows by each count: 9+10+16+16+10 = 61, which must be the size of the whole
// table.
TEST(EffectCatalogTest, GroupsCoverTheTableInTabOrder) {
    int next = 0;
    const int firstIds[] = {3600, 3800, 4000, 4200, 4400};
    const int counts[] = {9, 10, 16, 16, 10};
    for (int g = 0; g < qv7::kBuiltinGroupCount; ++g) {
        EXPECT_EQ(qv7::kBuiltinGroups[g].first, next);
        EXPECT_EQ(qv7::kBuiltinGroups[g].firstId, firstIds[g]);
        EXPECT_EQ(qv7::kBuiltinGroups[g].count, counts[g]);
        next += qv7::kBuiltinGroups[g].count;
    }
    EXPECT_EQ(next, qv7::kBuiltinEffectCount);
    QSet<QString> resources;
    for (const qv7::BuiltinEffect& effect : qv7::kBuiltinEffects) {
        // A set keeps one copy of equal names, so a resource used twice makes it smaller than the
        // table.
        resources.insert(QString::fromLatin1(effect.resource));
    }
    EXPECT_EQ(resources.size(), qv7::kBuiltinEffectCount) << "every resource name is used once";
}

TEST(EffectCatalogTest, IdsResolveToTheirRecords) {
    struct Case {
        int id;
        const char* name;  // UTF-8; null for an id that names no effect
        const char* resource;
    };
    // Takes the first and last id of each group and the one just after it: 3600 with 9 effects
    // ends at 3608, and 3609 names nothing. Id 6000 is empty here only because the configuration
    // has no custom effects.
    const Case cases[] = {
        {3600, "出场音效", "zcr_ccyx"}, {3608, "轻微掌声", "zcr_qwzs"},
        {3609, nullptr, nullptr},       {3799, nullptr, nullptr},
        {3800, "风趣", "mc_fq"},        {3809, "游戏结束", "mc_yxjs"},
        {3810, nullptr, nullptr},       {4000, "暴笑声", "gx_bxs"},
        {4015, "猪叫声", "gx_zjs"},     {4016, nullptr, nullptr},
        {4200, "打饱嗝", "rl_dbg"},     {4214, "宝宝兴奋", "gx_bbxf"},
        {4215, "傻笑声", "gx_sxs"},     {4216, nullptr, nullptr},
        {4400, "电话铃声", "sh_dhls"},  {4409, "手枪声", "sh_sqs"},
        {4410, nullptr, nullptr},       {4600, nullptr, nullptr},
        {5999, nullptr, nullptr},       {6000, nullptr, nullptr},
        {7000, nullptr, nullptr},       {10000, nullptr, nullptr},
        {-3600, nullptr, nullptr},      {3599, nullptr, nullptr},
    };
    qv7::CAppConfig config;  // no custom effects
    for (const Case& c : cases) {
        EffectRecord record{};
        // The call returns true for unknown ids too, so a caller has to look at the record, zeroed
        // beforehand, to learn whether an effect was found.
        EXPECT_TRUE(config.LookupEffect(c.id, record));
        if (c.name) {
            EXPECT_EQ(record.kind, qv7::kEffectBuiltin) << c.id;
            EXPECT_EQ(qv7::EffectName(record), QString::fromUtf8(c.name)) << c.id;
            EXPECT_EQ(qv7::EffectPath(record), QString::fromLatin1(c.resource)) << c.id;
        } else {
            const EffectRecord zero{};
            EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0) << c.id << " left untouched";
        }
    }
}

TEST(EffectCatalogTest, NamesAreCutWithoutBreakingCharacters) {
    EffectRecord record{};
    // The character needs units 23 and 24 but only 0 to 23 may be used, so the whole pair is
    // dropped and not just its second half.
    qv7::SetEffectName(record, QString(23, 'a') + QString::fromUtf8("😀"));  // pair at 23..24
    EXPECT_EQ(qv7::EffectName(record), QString(23, 'a'));
    qv7::SetEffectName(record, QString(30, 'b'));
    EXPECT_EQ(qv7::EffectName(record), QString(24, 'b'));
    // A path is refused rather than cut, since a shortened one would name another file. 259 units
    // are the most that fit, and after the refusal the record's path is empty.
    EXPECT_FALSE(qv7::SetEffectPath(record, QString(260, 'p')));
    EXPECT_TRUE(qv7::EffectPath(record).isEmpty());
    EXPECT_TRUE(qv7::SetEffectPath(record, QString(259, 'p')));
    EXPECT_EQ(qv7::EffectPath(record).size(), 259);
}

}  // namespace
