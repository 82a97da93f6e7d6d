// The resource catalogue: names, types, icons, WAVE data in place, missing and broken files.
#include "ToolkitFixture.h"

#include "toolkit/ResourceCatalogue.h"
#include "toolkit/XmlDoc.h"

#include <QDir>
#include <QFile>
#include <QResource>

namespace qv7::test {
namespace {

// Checks how SResCatalogue turns a name such as "type:name" into a file below one of its root
// directories: the folder gives the type, and the file name without its extension gives the name.
// Most lookups use the application's own catalogue over the fixtures. Tests that need other
// content build a catalogue over the Qt resource tree, or write files into the temporary image
// directory first and then build one over it. Failed lookups and loads are checked by their empty
// results and, for documents, by the log.
class ResourceTest : public ToolkitTest {};

TEST_F(ResourceTest, NamesIgnoreCaseAndABareNameIsALayout) {
    const SResCatalogue& res = App().Resources();
    const QString layout = res.PathOf(u"LAYOUT:TESTWND");
    ASSERT_FALSE(layout.isEmpty());
    EXPECT_TRUE(layout.endsWith(QStringLiteral("layout/TESTWND.xml")));
    // Case and blanks around either part do not matter to the lookup, but the path keeps the
    // spelling of the file on disk. Only the end is compared, since the root directory differs
    // between machines.
    const struct {
        const char16_t* name;
        const char16_t* pathEnd;
    } cases[] = {
        {u"layout:testwnd", u"layout/TESTWND.xml"},     {u"TestWnd", u"layout/TESTWND.xml"},
        {u" LAYOUT : TESTWND ", u"layout/TESTWND.xml"}, {u"values:SKIN", u"values/skin.xml"},
        {u"smenu:MENU_TEST", u"smenu/menu_test.xml"},   {u"UIDEF:XML_INIT", u"uidef/XML_INIT.xml"},
        {u"translator:EN", u"translator/en.xml"},       {u"IMG:States", u"img/states.png"},
        {u"icon:icon_test", u"icon/ICON_TEST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_TRUE(res.PathOf(QStringView(c.name)).endsWith(QStringView(c.pathEnd)));
    }
    EXPECT_TRUE(res.PathOf(u"nothing:here").isEmpty());
    EXPECT_TRUE(res.PathOf(u"").isEmpty());
    // The second argument is the type for names that have none; the explicit "img" wins over it.
    EXPECT_TRUE(res.PathOf(u"img:states", u"layout").endsWith(u"states.png"));
    EXPECT_TRUE(res.Names(u"translator").contains(QStringLiteral("en")));
    // Only the first colon splits, so the size suffix stays in the name: "icon" and
    // "icon_logo:32".
    const SResName n = SplitResName(u"ICON:ICON_LOGO:32");
    EXPECT_EQ(n.type, QStringLiteral("icon"));
    EXPECT_EQ(n.name, QStringLiteral("icon_logo:32"));
}

TEST_F(ResourceTest, IconsOfSeveralSizes) {
    const SResCatalogue& res = App().Resources();
    EXPECT_EQ(res.Icon(u"ICON:ICON_TEST").availableSizes(),
              QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    // The second argument is an upper limit: with 32 the 48 pixel picture is left out.
    EXPECT_EQ(res.Icon(u"ICON:ICON_TEST", 32).availableSizes(),
              QList<QSize>({QSize(16, 16), QSize(32, 32)}));
    // Nothing small enough: the smallest there is.
    EXPECT_EQ(res.Icon(u"ICON:ICON_TEST", 8).availableSizes(), QList<QSize>({QSize(16, 16)}));
    // The red value of 32 marks the 32 pixel picture, so this tells which one was picked and not
    // just its size.
    EXPECT_EQ(res.Icon(u"ICON:ICON_TEST").pixmap(32).toImage().pixelColor(1, 1).red(), 32);
    EXPECT_EQ(res.IconPixmap(u"ICON_TEST", 32).size(), QSize(32, 32));
    EXPECT_EQ(QColor(res.IconPixmap(u"ICON_TEST", 32).toImage().pixel(1, 1)).red(), 32);
    // A size after the name works like the size argument, with or without the type in front.
    EXPECT_EQ(res.IconPixmap(u"ICON:ICON_TEST:16").size(), QSize(16, 16));
    EXPECT_EQ(res.IconPixmap(u"ICON_TEST:48").size(), QSize(48, 48));
    EXPECT_FALSE(res.Icon(u"icon_test:32").isNull());
    // No 20: the next larger (32) scaled down.
    EXPECT_EQ(res.IconPixmap(u"ICON_TEST", 20).size(), QSize(20, 20));
    EXPECT_TRUE(res.IconPixmap(u"ICON_NONE", 16).isNull());
    EXPECT_TRUE(res.Icon(u"ICON_NONE").isNull());
}

TEST_F(ResourceTest, WaveDataIsHandedOutInPlace) {
    SResCatalogue qrc({QStringLiteral(":/tkfix")});
    const SWaveData wave = qrc.WaveData(u"WAVE:beep");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave.size, 52);
    // The data is a pointer with a size, so the length is given instead of relying on a
    // terminating zero.
    EXPECT_EQ(QByteArray(wave.data, 4), QByteArray("RIFF"));
    // The bytes of the resource itself, not a copy.
    EXPECT_EQ(static_cast<const void*>(wave.data),
              static_cast<const void*>(QResource(QStringLiteral(":/tkfix/wave/Beep.wav")).data()));
    // A bare name stands for a wave here, not for a layout as in PathOf.
    EXPECT_EQ(qrc.WaveData(u"beep").data, wave.data);
    EXPECT_FALSE(qrc.WaveData(u"WAVE:none"));

    // A file outside the resource tree is read once and kept.
    QDir(m_images.path()).mkpath(QStringLiteral("wave"));
    QFile f(m_images.path() + QStringLiteral("/wave/disk.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFFdata");
    // Closing writes out the buffered bytes before the catalogue reads the file.
    f.close();
    SResCatalogue disk({m_images.path()});
    const SWaveData first = disk.WaveData(u"wave:disk");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.size, 8);
    // The same pointer for another spelling shows that one buffer serves all lookups of the
    // resource.
    EXPECT_EQ(disk.WaveData(u"WAVE:DISK").data, first.data);
}

TEST_F(ResourceTest, MissingAndMalformedDocumentsAreLoggedNotThrown) {
    SXmlDoc doc;
    EXPECT_FALSE(App().Resources().LoadXml(u"LAYOUT:NONE", &doc));
    EXPECT_TRUE(Logged({"resource layout:none not found"})) << LogText();
    EXPECT_FALSE(App().Resources().LoadXml(u"MALFORMED", &doc));
    EXPECT_TRUE(Logged({"cannot parse layout:malformed", "line 4"})) << LogText();
    // After a failed load the document has no root.
    EXPECT_FALSE(doc.Root());
    EXPECT_FALSE(doc.ParseString(QString(), QStringLiteral("empty")));
    EXPECT_TRUE(doc.ParseString(QStringLiteral("<a>\n<b/></a>"), QStringLiteral("x")));
    EXPECT_EQ(doc.LineOf(doc.Root().child("b")), 2);
}

TEST_F(ResourceTest, NamesThatDifferOnlyInCaseKeepTheFirst) {
    QDir(m_images.path()).mkpath(QStringLiteral("layout"));
    // The extensions differ as well, so both files can exist even where the file system ignores
    // case. Both come down to the name layout:dup.
    for (const char* name : {"/layout/Dup.xml", "/layout/DUP.txt"}) {
        QFile f(m_images.path() + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<SOUI/>");
    }
    SResCatalogue res({m_images.path()});
    EXPECT_TRUE(res.Has(u"dup"));
    EXPECT_TRUE(Logged({"resource layout:dup", "ignored"})) << LogText();
    // A later root does not replace a name the first holds.
    SResCatalogue two({FixturesDir(), m_images.path()});
    // The roots are merged: states is found below the second root while testwnd still comes from
    // the first.
    EXPECT_TRUE(two.PathOf(u"img:states").startsWith(m_images.path()));
    EXPECT_TRUE(two.PathOf(u"testwnd").startsWith(FixturesDir()));
}

}  // namespace
}  // namespace qv7::test
