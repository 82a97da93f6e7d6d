// The skins by name: loaded from skin tables ("values:skin", or a layout's own <skin> block)
// and looked up by the "skin" attributes of controls. UI thread only.
#pragma once

#include "toolkit/ObjectFactory.h"

#include <QHash>
#include <QString>

#include <memory>

namespace pugi {
class xml_node;
}

namespace qv7 {

class SResCatalogue;
class SSkinObj;
class SXmlDoc;

class SSkinPool {
public:
    // Builds every skin element under `table` (a <skin> element) with `factory`. A skin that
    // cannot be built (unknown kind, bad attribute value, missing image) is left out with one
    // log line naming it and its line; a name already in the pool keeps its first skin (logged,
    // except when it is the same element read again: a layout's <skin> block is read each time
    // its window is made). Returns the number of skins added.
    int Load(const SXmlDoc& doc, const pugi::xml_node& table, const SSkinFactory& factory,
             const SResCatalogue& res);

    // Null when there is no such skin.
    std::shared_ptr<SSkinObj> Find(const QString& name) const;
    bool Add(const std::shared_ptr<SSkinObj>& skin);
    int Count() const { return static_cast<int>(m_skins.size()); }
    void Clear() {
        m_skins.clear();
        m_origins.clear();
    }

private:
    QHash<QString, std::shared_ptr<SSkinObj>> m_skins;  // lower-case name -> skin
    QHash<QString, QString> m_origins;                  // lower-case name -> where it was read
};

}  // namespace qv7
