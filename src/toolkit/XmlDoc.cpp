/*
 * Parses markup with pugixml and keeps the source bytes beside the tree, because a node knows only
 * its offset and its line has to be counted from those bytes.
 */
#include "toolkit/XmlDoc.h"

#include "common/Log.h"

namespace qv7 {

bool SXmlDoc::Parse(const QByteArray& bytes, const QString& where) {
    m_where = where;
    m_text = bytes;
    m_doc.reset();
    const pugi::xml_parse_result result =
        m_doc.load_buffer(m_text.constData(), static_cast<size_t>(m_text.size()),
                          pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        int line = 1;
        for (qsizetype i = 0; i < m_text.size() && i < result.offset; ++i) {
            line += m_text[i] == '\n' ? 1 : 0;
        }
        VQ_LOG("cannot parse %s: %s at line %d", qPrintable(where), result.description(), line);
        // A failed parse can leave the nodes read before the error in the tree.
        m_doc.reset();
        return false;
    }
    if (!m_doc.document_element()) {
        VQ_LOG("cannot parse %s: no root element", qPrintable(where));
        return false;
    }
    return true;
}

int SXmlDoc::LineOf(const pugi::xml_node& node) const {
    const ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || offset > m_text.size()) {
        return 0;
    }
    int line = 1;
    const char* p = m_text.constData();
    for (ptrdiff_t i = 0; i < offset; ++i) {
        line += p[i] == '\n' ? 1 : 0;
    }
    return line;
}

QString SXmlDoc::Locate(const pugi::xml_node& node) const {
    return QStringLiteral("%1 line %2").arg(m_where).arg(LineOf(node));
}

}  // namespace qv7
