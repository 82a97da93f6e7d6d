/*
 * Turns a <language> element into sorted lookup tables and answers text lookups from the installed
 * ones. Load collects and sorts the messages, and Find relies on that order for its two binary
 * searches, first for the context and then for the source text. The manager keeps shared tables in
 * the order of installation, and Tr asks them one after another until one has the text. A change
 * of language drops the tables, so those of the new language must be installed after SetLanguage.
 */
#include "toolkit/Translator.h"

#include "common/Log.h"
#include "toolkit/XmlDoc.h"

#include <algorithm>

namespace qv7 {

bool STranslator::Load(const SXmlDoc& doc, const pugi::xml_node& language) {
    // Cleared ahead of the checks, so a refused load leaves no messages of an earlier one behind.
    m_contexts.clear();
    if (!language || std::string_view(language.name()) != "language") {
        VQ_LOG("%s: no <language> element", qPrintable(doc.Where()));
        return false;
    }
    m_name = Utf8(language.attribute("name").value()).trimmed();
    m_guid = Utf8(language.attribute("guid").value()).trimmed();
    if (m_name.isEmpty()) {
        VQ_LOG("%s: language without name (%s)", qPrintable(doc.Where()),
               qPrintable(doc.Locate(language)));
        return false;
    }
    for (pugi::xml_node ctx = language.child("context"); ctx; ctx = ctx.next_sibling("context")) {
        // Taken untrimmed, unlike the language name, because contexts match by exact text. A
        // missing attribute gives the empty name, which is the unnamed context.
        const QString ctxName = Utf8(ctx.attribute("name").value());
        // Several <context> elements of one name are merged into one entry, since Find looks at a
        // single entry per name.
        auto found = std::find_if(m_contexts.begin(), m_contexts.end(),
                                  [&](const Context& c) { return c.name == ctxName; });
        if (found == m_contexts.end()) {
            m_contexts.push_back({ctxName, {}});
            // push_back may move the elements, so the iterator is taken anew.
            found = m_contexts.end() - 1;
        }
        Messages& messages = found->messages;
        for (pugi::xml_node msg = ctx.child("message"); msg; msg = msg.next_sibling("message")) {
            const QString source = Utf8(msg.child("source").child_value());
            if (source.isEmpty()) {
                VQ_LOG("%s: message without source left out (%s)", qPrintable(doc.Where()),
                       qPrintable(doc.Locate(msg)));
                continue;
            }
            messages.emplace_back(source, Utf8(msg.child("translation").child_value()));
        }
    }
    for (Context& c : m_contexts) {
        // Stable, so that of two equal sources the first written is the one kept.
        std::stable_sort(c.messages.begin(), c.messages.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto dup =
            std::adjacent_find(c.messages.begin(), c.messages.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; });
        while (dup != c.messages.end()) {
            VQ_LOG("%s: context \"%s\" translates \"%s\" twice; the first is kept",
                   qPrintable(doc.Where()), qPrintable(c.name), qPrintable(dup->first));
            c.messages.erase(dup + 1);
            // The search resumes at the kept entry, not after it, so longer runs shrink too: of
            // three equal sources the second goes first, then the third. The erase starts behind
            // dup, which therefore stays valid.
            dup = std::adjacent_find(dup, c.messages.end(), [](const auto& a, const auto& b) {
                return a.first == b.first;
            });
        }
    }
    std::sort(m_contexts.begin(), m_contexts.end(),
              [](const Context& a, const Context& b) { return a.name < b.name; });
    return true;
}

int STranslator::MessageCount(const QString& context) const {
    for (const Context& c : m_contexts) {
        if (c.name == context) {
            return static_cast<int>(c.messages.size());
        }
    }
    return 0;
}

// Both searches need the order made by Load, with the same comparison. `out` is written only on
// success.
bool STranslator::Find(const QString& context, const QString& source, QString* out) const {
    const auto c = std::lower_bound(m_contexts.begin(), m_contexts.end(), context,
                                    [](const Context& a, const QString& n) { return a.name < n; });
    if (c == m_contexts.end() || c->name != context) {
        return false;
    }
    const auto m = std::lower_bound(
        c->messages.begin(), c->messages.end(), source,
        [](const std::pair<QString, QString>& a, const QString& s) { return a.first < s; });
    if (m == c->messages.end() || m->first != source) {
        return false;
    }
    *out = m->second;
    return true;
}

// The check for an empty context avoids searching the unnamed context twice.
bool STranslator::Translate(const QString& context, const QString& source, QString* out) const {
    return Find(context, source, out) || (!context.isEmpty() && Find(QString(), source, out));
}

bool STranslatorMgr::SetLanguage(const QString& name) {
    // Setting the current name again keeps the installed tables.
    if (name == m_language) {
        return false;
    }
    m_tables.clear();
    m_language = name;
    return true;
}

void STranslatorMgr::Install(std::shared_ptr<STranslator> translator) {
    if (!translator) {
        return;
    }
    // The GUID is a reference into the new table, which the parameter keeps alive even if that
    // same table is being removed. Tables without a GUID compare equal, so a later one replaces an
    // earlier one.
    Uninstall(translator->Guid());
    m_tables.push_back(std::move(translator));
}

void STranslatorMgr::Uninstall(const QString& guid) {
    m_tables.erase(std::remove_if(m_tables.begin(), m_tables.end(),
                                  [&](const auto& t) { return t->Guid() == guid; }),
                   m_tables.end());
}

QString STranslatorMgr::Tr(const QString& source, const QString& context) const {
    if (source.isEmpty()) {
        return source;
    }
    QString out;
    // The earliest installed table wins. Replacing a table moves it to the end: with A and B
    // installed, installing A again makes B the first one asked.
    for (const auto& t : m_tables) {
        if (t->Translate(context, source, &out)) {
            return out;
        }
    }
    return source;
}

}  // namespace qv7
