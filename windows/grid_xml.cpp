#include "windows/grid_xml.h"

#include <charconv>
#include <cstring>

#include "windows/grid_cfg_error.h"

namespace windows {

namespace {

constexpr char kGrids[] = "DBGRIDS";
constexpr char kGrid[] = "DBGRID";
constexpr char kColumn[] = "DBGRID_COLUMN";

int CountItems(pugi::xml_node parent, const char* tag) {
    int count = 0;
    for (pugi::xml_node child = parent.child(tag); child; child = child.next_sibling(tag)) ++count;
    return count;
}

pugi::xml_node Item(pugi::xml_node parent, const char* tag, int index) {
    int i = 0;
    for (pugi::xml_node child = parent.child(tag); child; child = child.next_sibling(tag))
        if (i++ == index) return child;
    throw GridCfgError(std::string(tag) + " 序号越界：" + std::to_string(index));
}

// A whole decimal number in 32 bits; blanks around it are the file's formatting.
int32_t ParseInteger(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last) return value;
    }
    throw GridCfgError("'" + text + "' 不是有效的整数值");
}

}  // namespace

std::string TXMLDBGRID_COLUMNType::GetId() const { return node_.attribute("id").value(); }

std::string TXMLDBGRID_COLUMNType::GetName() const {
    return node_.child("DBGRID_COLUMN_NAME").text().get();
}

int32_t TXMLDBGRID_COLUMNType::GetChecked() const { return GetInteger("DBGRID_COLUMN_CHECKED"); }
int32_t TXMLDBGRID_COLUMNType::GetWidth() const { return GetInteger("DBGRID_COLUMN_WIDTH"); }
int32_t TXMLDBGRID_COLUMNType::GetCheckbox() const { return GetInteger("DBGRID_COLUMN_CHECKBOX"); }
int32_t TXMLDBGRID_COLUMNType::GetOrderNum() const { return GetInteger("DBGRID_COLUMN_ORDERNUM"); }

void TXMLDBGRID_COLUMNType::SetId(const std::string& id) {
    pugi::xml_attribute attribute = node_.attribute("id");
    if (!attribute) attribute = node_.append_attribute("id");
    attribute.set_value(id.c_str());
}

void TXMLDBGRID_COLUMNType::SetName(const std::string& name) { SetText("DBGRID_COLUMN_NAME", name); }

void TXMLDBGRID_COLUMNType::SetChecked(int32_t value) {
    SetText("DBGRID_COLUMN_CHECKED", std::to_string(value));
}

void TXMLDBGRID_COLUMNType::SetWidth(int32_t value) {
    SetText("DBGRID_COLUMN_WIDTH", std::to_string(value));
}

void TXMLDBGRID_COLUMNType::SetCheckbox(int32_t value) {
    SetText("DBGRID_COLUMN_CHECKBOX", std::to_string(value));
}

void TXMLDBGRID_COLUMNType::SetOrderNum(int32_t value) {
    SetText("DBGRID_COLUMN_ORDERNUM", std::to_string(value));
}

int32_t TXMLDBGRID_COLUMNType::GetInteger(const char* element) const {
    return ParseInteger(node_.child(element).text().get());
}

void TXMLDBGRID_COLUMNType::SetText(const char* element, const std::string& text) {
    pugi::xml_node child = node_.child(element);
    if (!child) child = node_.append_child(element);
    child.text().set(text.c_str());
}

int TXMLDBGRIDType::Count() const { return CountItems(node_, kColumn); }

std::string TXMLDBGRIDType::GetId() const { return node_.attribute("id").value(); }

TXMLDBGRID_COLUMNType TXMLDBGRIDType::GetColumn(int index) const {
    return TXMLDBGRID_COLUMNType(Item(node_, kColumn, index));
}

TXMLDBGRID_COLUMNType TXMLDBGRIDType::AppendColumn() {
    return TXMLDBGRID_COLUMNType(node_.append_child(kColumn));
}

int TXMLDBGRIDSType::Count() const { return CountItems(node_, kGrid); }

TXMLDBGRIDType TXMLDBGRIDSType::GetGrid(int index) const {
    return TXMLDBGRIDType(Item(node_, kGrid, index));
}

TXMLDBGRIDSType GetDBGRIDS(pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (!root) return TXMLDBGRIDSType(doc.append_child(kGrids));
    if (std::strcmp(root.name(), kGrids) != 0)
        throw GridCfgError(std::string("文档元素不是 ") + kGrids + "：" + root.name());
    return TXMLDBGRIDSType(root);
}

}  // namespace windows
