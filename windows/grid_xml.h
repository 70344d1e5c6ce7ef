// Typed access to the elements of the grid layout file:
//   DBGRIDS > DBGRID id=... > DBGRID_COLUMN id=... > DBGRID_COLUMN_NAME, _CHECKED, _WIDTH,
//   _CHECKBOX, _ORDERNUM
// Items are counted and indexed among the children with their own tag only; other children
// are passed over. The views are light handles on nodes of a document that outlives them.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace windows {

class TXMLDBGRID_COLUMNType {
public:
    explicit TXMLDBGRID_COLUMNType(pugi::xml_node node) : node_(node) {}

    std::string GetId() const;
    std::string GetName() const;
    // The numeric values raise GridCfgError when missing, empty or not a whole number.
    int32_t GetChecked() const;
    int32_t GetWidth() const;
    int32_t GetCheckbox() const;
    int32_t GetOrderNum() const;

    // A value element that is missing is created as the column's last child.
    void SetId(const std::string& id);
    void SetName(const std::string& name);
    void SetChecked(int32_t value);
    void SetWidth(int32_t value);
    void SetCheckbox(int32_t value);
    void SetOrderNum(int32_t value);

private:
    int32_t GetInteger(const char* element) const;
    void SetText(const char* element, const std::string& text);

    pugi::xml_node node_;
};

class TXMLDBGRIDType {
public:
    explicit TXMLDBGRIDType(pugi::xml_node node) : node_(node) {}

    int Count() const;
    std::string GetId() const;
    TXMLDBGRID_COLUMNType GetColumn(int index) const;
    TXMLDBGRID_COLUMNType AppendColumn();

private:
    pugi::xml_node node_;
};

class TXMLDBGRIDSType {
public:
    explicit TXMLDBGRIDSType(pugi::xml_node node = {}) : node_(node) {}

    int Count() const;
    TXMLDBGRIDType GetGrid(int index) const;

private:
    pugi::xml_node node_;
};

// The document element as the grid list; a document without one gets an empty DBGRIDS.
// A document whose element is not DBGRIDS is no layout file and raises GridCfgError.
TXMLDBGRIDSType GetDBGRIDS(pugi::xml_document& doc);

}  // namespace windows
