// Factories of controls and skins keyed by tag, each tag with a base tag.
//
// Registration never replaces a tag that is already there (it returns false), so the toolkit's
// own classes and the program's classes can be registered in any order without one silently
// taking another's place. Tags compare without regard to case. UI thread only.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qv7 {

class SSkinObj;
class SWindow;

template <class Object>
class STagFactory {
public:
    using Creator = std::function<Object*()>;

    // False (and nothing changes) when `tag` is registered already or is empty.
    bool Register(const QString& tag, const QString& baseTag, Creator create) {
        const QString key = tag.toLower();
        if (key.isEmpty() || m_entries.contains(key) || !create) {
            return false;
        }
        m_entries.insert(key, Entry{tag, baseTag.toLower(), std::move(create)});
        return true;
    }
    template <class T>
    bool Register(const QString& tag, const QString& baseTag) {
        return Register(tag, baseTag, [] { return static_cast<Object*>(new T()); });
    }

    bool Has(const QString& tag) const { return m_entries.contains(tag.toLower()); }
    // Base tag of `tag` (lower case); empty for a root class or an unknown tag.
    QString BaseOf(const QString& tag) const {
        const auto it = m_entries.constFind(tag.toLower());
        return it == m_entries.constEnd() ? QString() : it->base;
    }
    // True when `tag` is `ancestor` or derives from it through the registered base tags.
    bool IsClassOf(const QString& tag, const QString& ancestor) const {
        QString t = tag.toLower();
        const QString a = ancestor.toLower();
        for (int depth = 0; !t.isEmpty() && depth < 32; ++depth) {
            if (t == a) {
                return true;
            }
            t = BaseOf(t);
        }
        return false;
    }
    // A new object, or null for an unknown tag. The caller owns it.
    Object* Create(const QString& tag) const {
        const auto it = m_entries.constFind(tag.toLower());
        return it == m_entries.constEnd() ? nullptr : it->create();
    }

private:
    struct Entry {
        QString tag;
        QString base;
        Creator create;
    };
    QHash<QString, Entry> m_entries;
};

using SObjectFactory = STagFactory<SWindow>;
using SSkinFactory = STagFactory<SSkinObj>;

// The toolkit's own controls and skin kinds.
void RegisterToolkitControls(SObjectFactory& factory);
void RegisterToolkitSkins(SSkinFactory& factory);

}  // namespace qv7
