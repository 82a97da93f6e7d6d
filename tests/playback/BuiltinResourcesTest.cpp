// Every effect of the catalog is among the program's WAVE resources, in the card's format, as
// playback and loading find it.
#include <gtest/gtest.h>

#include "library/EffectCatalog.h"
#include "library/playback/WaveResources.h"

namespace {

TEST(BuiltinResourcesTest, EveryCatalogEffectIsAResourceInTheCardFormat) {
    for (const auto& effect : qv7::kBuiltinEffects) {
        const auto bytes = qv7::LookupWaveResource(QString::fromLatin1(effect.resource));
        ASSERT_TRUE(bytes.has_value()) << effect.resource;
        ASSERT_GT(bytes->size(), 44u) << effect.resource;
        // The 44-byte header of the card's format: RIFF/WAVE, PCM, mono, 48000 Hz, 16 bits.
        const uint8_t* d = bytes->data();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 4), "RIFF") << effect.resource;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 8), 4), "WAVE") << effect.resource;
        EXPECT_EQ(d[20] | d[21] << 8, 1) << effect.resource;
        EXPECT_EQ(d[22] | d[23] << 8, 1) << effect.resource;
        EXPECT_EQ(d[24] | d[25] << 8 | d[26] << 16 | d[27] << 24, 48000) << effect.resource;
        EXPECT_EQ(d[34] | d[35] << 8, 16) << effect.resource;
    }
}

}  // namespace
