// Translator tables (FORMAT.md section 6) and the manager that holds the installed ones.
//
// A text is looked up by its window's translation context and its exact text: in the context of
// that name, then (when the name is not empty) in the unnamed context. A text that is not found
// is shown as it stands. UI thread only.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

namespace qv7 {

class SXmlDoc;

class STranslator {
public:
    // Reads a <language> element. A table without name is refused (false); messages without
    // source, and second definitions of a source in one context, are logged and left out.
    bool Load(const SXmlDoc& doc, const pugi::xml_node& language);

    const QString& Name() const { return m_name; }
    const QString& Guid() const { return m_guid; }
    int ContextCount() const { return static_cast<int>(m_contexts.size()); }
    int MessageCount(const QString& context) const;

    // Exact lookup in one context only; false when not there.
    bool Find(const QString& context, const QString& source, QString* out) const;
    // Context, then the unnamed context.
    bool Translate(const QString& context, const QString& source, QString* out) const;

private:
    using Messages = std::vector<std::pair<QString, QString>>;  // sorted by source
    struct Context {
        QString name;
        Messages messages;
    };
    QString m_name;
    QString m_guid;
    std::vector<Context> m_contexts;  // sorted by name
};

class STranslatorMgr {
public:
    // Sets the language name; when it differs from the current one every installed table is
    // removed first. Returns true when the language changed.
    bool SetLanguage(const QString& name);
    const QString& Language() const { return m_language; }

    // Installs a table; one with the same GUID is replaced.
    void Install(std::shared_ptr<STranslator> translator);
    void Uninstall(const QString& guid);
    void Clear() { m_tables.clear(); }
    int Count() const { return static_cast<int>(m_tables.size()); }

    // The translation, or `source` itself when no installed table has it.
    QString Tr(const QString& source, const QString& context) const;

private:
    QString m_language;
    std::vector<std::shared_ptr<STranslator>> m_tables;
};

}  // namespace qv7
