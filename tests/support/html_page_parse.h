// A page of the HTML renderer read back by libxml2's XML parser: the pages are written as
// well-formed markup, so a strict parse finds every unbalanced tag and every unescaped character.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

namespace tav::testing {

class ParsedPage {
  public:
    explicit ParsedPage(const std::string& html) {
        doc_ = xmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (doc_ == nullptr) {
            const xmlError* e = xmlGetLastError();
            error_ = e != nullptr ? std::to_string(e->line) + ": " + (e->message ? e->message : "")
                                  : "unknown parse error";
        }
    }
    ~ParsedPage() {
        if (doc_ != nullptr) xmlFreeDoc(doc_);
    }
    ParsedPage(const ParsedPage&) = delete;
    ParsedPage& operator=(const ParsedPage&) = delete;

    bool Ok() const { return doc_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The string values of the nodes an XPath expression selects, in document order.
    std::vector<std::string> Texts(const std::string& xpath) const {
        std::vector<std::string> out;
        if (doc_ == nullptr) return out;
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
        xmlXPathObjectPtr obj = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
        if (obj != nullptr && obj->nodesetval != nullptr) {
            for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
                xmlChar* s = xmlXPathCastNodeToString(obj->nodesetval->nodeTab[i]);
                out.emplace_back(reinterpret_cast<const char*>(s));
                xmlFree(s);
            }
        }
        xmlXPathFreeObject(obj);
        xmlXPathFreeContext(ctx);
        return out;
    }
    std::size_t Count(const std::string& xpath) const { return Texts(xpath).size(); }

  private:
    xmlDocPtr doc_ = nullptr;
    std::string error_;
};

}  // namespace tav::testing
