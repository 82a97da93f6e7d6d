/*
 * Fills a name-to-skin table from XML elements and answers lookups that ignore case. Each element
 * passes through creation by kind, its attributes, loading and then insertion, and a failure at
 * any step drops that one skin with a log line while the loop goes on. A second table remembers
 * where each loaded skin was read, so reading the same table again adds nothing and logs nothing.
 */
#include "toolkit/SkinPool.h"

#include "common/Log.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/Skin.h"
#include "toolkit/XmlDoc.h"

namespace qv7 {

int SSkinPool::Load(const SXmlDoc& doc, const pugi::xml_node& table, const SSkinFactory& factory,
                    const SResCatalogue& res) {
    int added = 0;
    for (pugi::xml_node el = table.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        const QString kind = Utf8(el.name());
        const QString name = Utf8(el.attribute("name").value());
        const QString where = doc.Locate(el);
        // A name with no recorded origin yields an empty string, so without the second test a new
        // skin whose location is also empty would pass for one already read.
        if (m_origins.value(name.trimmed().toLower()) == where && !where.isEmpty()) {
            continue;  // this very element, read before
        }
        std::shared_ptr<SSkinObj> skin(factory.Create(kind));
        if (!skin) {
            VQ_LOG("skin %s left out: unknown kind <%s> (%s)", qPrintable(name), qPrintable(kind),
                   qPrintable(where));
            continue;
        }
        if (name.isEmpty()) {
            VQ_LOG("skin <%s> left out: no name (%s)", qPrintable(kind), qPrintable(where));
            continue;
        }
        skin->SetKind(kind);
        bool ok = true;
        for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
            const QString an = Utf8(a.name());
            const QString av = Utf8(a.value());
            if (!skin->OnAttribute(an, av)) {
                VQ_LOG("skin %s left out: bad attribute %s=\"%s\" (%s)", qPrintable(name),
                       qPrintable(an), qPrintable(av), qPrintable(where));
                ok = false;
                break;
            }
        }
        QString why;
        // Skipped after a bad attribute, so one element logs one reason.
        if (ok && !skin->Init(res, &why)) {
            VQ_LOG("skin %s left out: %s (%s)", qPrintable(name), qPrintable(why),
                   qPrintable(where));
            ok = false;
        }
        if (!ok) {
            continue;
        }
        if (!Add(skin)) {
            VQ_LOG("skin %s defined twice; the first is kept (%s)", qPrintable(name),
                   qPrintable(where));
            continue;
        }
        // Recorded only after Add succeeds; skins put in through Add directly have no origin.
        m_origins.insert(skin->Name().toLower(), where);
        ++added;
    }
    return added;
}

std::shared_ptr<SSkinObj> SSkinPool::Find(const QString& name) const {
    return m_skins.value(name.trimmed().toLower());
}

// The skin must not be null. The check comes first because QHash::insert would replace the skin
// already held.
bool SSkinPool::Add(const std::shared_ptr<SSkinObj>& skin) {
    const QString key = skin->Name().toLower();
    if (key.isEmpty() || m_skins.contains(key)) {
        return false;
    }
    m_skins.insert(key, skin);
    return true;
}

}  // namespace qv7
