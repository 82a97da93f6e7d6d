// One parsed XML document with the name it came from, so that every log line about it can say
// where ("layout:xml_msgbox line 12").
#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace qv7 {

class SXmlDoc {
public:
    // Parses `bytes`. On failure logs "what and where" once, leaves the document empty and
    // returns false. `where` names the source in log lines (a resource name or "markup").
    bool Parse(const QByteArray& bytes, const QString& where);
    bool ParseString(const QString& text, const QString& where) {
        return Parse(text.toUtf8(), where);
    }

    pugi::xml_document& Doc() { return m_doc; }
    const pugi::xml_document& Doc() const { return m_doc; }
    pugi::xml_node Root() const { return m_doc.document_element(); }
    const QString& Where() const { return m_where; }

    // 1-based line of `node` in the parsed text (0 when unknown).
    int LineOf(const pugi::xml_node& node) const;
    // "WHERE line N".
    QString Locate(const pugi::xml_node& node) const;

private:
    pugi::xml_document m_doc;
    QString m_where;
    QByteArray m_text;
};

// pugixml's UTF-8 strings as QString.
inline QString Utf8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace qv7
