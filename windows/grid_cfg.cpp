/*
 * Reads the column layout of the grids from an XML file, looks columns up in it and writes changes
 * back. The constructor loads the whole document, turning GBK text into UTF-8 first, and raises
 * GridCfgError when the file cannot be opened or parsed. Lookups compare through SameId, so ids
 * match without regard to ASCII case. AddColumn and SetColumnCaption save at once; the other
 * setters change only the document in memory until the caller calls Save, which writes UTF-8
 * whatever the file held before.
 */
#include "windows/grid_cfg.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "shared/text/gbk.h"
#include "shared/text/text_trim.h"
#include "ui/host_folder.h"
#include "windows/replace_file.h"

namespace windows {

namespace {

std::string MatchForm(const std::string& id) {
    std::string upper = id;
    // Folded before the conversion: the second byte of a GBK character can lie in the range of a
    // to z and would be damaged if folded afterwards, while in UTF-8 such bytes are always plain
    // letters. "n_serial" and "N_SERIAL" both give "N_SERIAL".
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return gbk::FromUtf8(upper);
}

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are, since their encoding is not known yet.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GridCfgError("无法打开文件 " + path + "：" + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The encoding named by the XML declaration, if the file opens with one.
std::string DeclaredEncoding(const std::string& bytes) {
    static const std::regex declaration(R"(^<\?xml[^>]*?\bencoding\s*=\s*["']([^"']*)["'])",
                                        std::regex::icase);
    std::smatch match;
    std::string head = bytes.substr(0, bytes.find("?>"));
    return std::regex_search(head, match, declaration) ? match[1].str() : std::string();
}

bool IsGbkName(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    // GB2312 is a subset of GBK, so one conversion serves both names.
    return name == "GB2312" || name == "GBK";
}

// The declaration the file is written with.
void DeclareUtf8(pugi::xml_document& doc) {
    pugi::xml_node declaration = doc.first_child();
    if (declaration.type() != pugi::node_declaration)
        declaration = doc.prepend_child(pugi::node_declaration);
    // XML wants version ahead of encoding, so it is prepended, not appended.
    if (!declaration.attribute("version")) declaration.prepend_attribute("version") = "1.0";
    if (!declaration.attribute("encoding")) declaration.append_attribute("encoding");
    declaration.attribute("encoding") = "UTF-8";
}

}  // namespace

bool SameId(const std::string& a, const std::string& b) { return MatchForm(a) == MatchForm(b); }

TGridCfg::TGridCfg(const std::string& fileName) {
    fileName_ = std::filesystem::path(fileName).is_absolute() ? fileName
                                                              : ui::HostFolder() + "/" + fileName;
    std::string bytes = ReadBytes(fileName_);
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (IsGbkName(DeclaredEncoding(bytes))) {
        bytes = gbk::ToUtf8(bytes);
        // Set by hand, because the converted bytes still carry a declaration that names the old
        // encoding.
        encoding = pugi::encoding_utf8;
    }
    // The three added options keep the declaration, comments and processing instructions, which
    // the default drops; without them Save would lose these from the file.
    const unsigned options =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result result = doc_.load_buffer(bytes.data(), bytes.size(), options, encoding);
    if (!result)
        throw GridCfgError(fileName_ + " 不是格式正确的 XML 文档：" + result.description() +
                           "（位置 " + std::to_string(result.offset) + "）");
    // The parser takes a fragment with several top elements; a document has one.
    int elements = 0;
    for (pugi::xml_node child = doc_.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) ++elements;
    if (elements > 1) throw GridCfgError(fileName_ + " 不是格式正确的 XML 文档：文档元素不止一个");
    grids_ = GetDBGRIDS(doc_);
}

// Takes the first grid whose id matches, its columns in file order; an unknown key gives an empty
// collection.
TcolumnCollection TGridCfg::GetColumns(const std::string& gridKey) {
    TcolumnCollection columns;
    for (int g = 0; g < grids_.Count(); ++g) {
        TXMLDBGRIDType grid = grids_.GetGrid(g);
        if (!SameId(grid.GetId(), gridKey)) continue;
        for (int c = 0; c < grid.Count(); ++c) {
            TXMLDBGRID_COLUMNType node = grid.GetColumn(c);
            TcolumnItem& item = columns.AddItem();
            item.Id = node.GetId();
            item.Name = node.GetName();
            item.Width = node.GetWidth();
            item.Checked = node.GetChecked();
            item.Checkbox = node.GetCheckbox();
            item.OrderNum = node.GetOrderNum();
        }
        break;
    }
    return columns;
}

void TGridCfg::Save() {
    // Needed before writing: a file read as GBK still declares it, and the next load would convert
    // the UTF-8 bytes as if they were GBK.
    DeclareUtf8(doc_);
    std::ostringstream text;
    doc_.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    ReplaceFile(fileName_, text.str());
}

std::optional<TXMLDBGRID_COLUMNType> TGridCfg::FindColumn(const std::string& gridKey,
                                                          const std::string& columnId) {
    for (int g = 0; g < grids_.Count(); ++g) {
        TXMLDBGRIDType grid = grids_.GetGrid(g);
        if (!SameId(grid.GetId(), gridKey)) continue;
        for (int c = 0; c < grid.Count(); ++c) {
            TXMLDBGRID_COLUMNType column = grid.GetColumn(c);
            if (SameId(column.GetId(), columnId)) return column;
        }
        // The first grid with the id decides; later ones with the same id are not searched.
        return std::nullopt;
    }
    return std::nullopt;
}

void TGridCfg::SetColumnChecked(const std::string& gridKey, const std::string& columnId,
                                bool checked) {
    // An unknown grid or column is passed over silently, here and in the two setters below.
    if (auto column = FindColumn(gridKey, columnId)) column->SetChecked(checked ? 1 : 0);
}

void TGridCfg::SetColumnOrderNum(const std::string& gridKey, const std::string& columnId,
                                 int32_t position) {
    if (auto column = FindColumn(gridKey, columnId)) column->SetOrderNum(position);
}

void TGridCfg::SetColumnWidth(const std::string& gridKey, const std::string& columnId,
                              int32_t width) {
    if (auto column = FindColumn(gridKey, columnId)) column->SetWidth(width);
}

bool TGridCfg::ColumnExists(const std::string& gridKey, const std::string& columnId) {
    // Only the wanted id is trimmed; the ids in the file are compared as they stand.
    return FindColumn(gridKey, velto::TrimBlanksAndControls(columnId)).has_value();
}

void TGridCfg::AddColumn(const std::string& gridKey, const std::string& columnId,
                         const std::string& caption, int32_t checked, int32_t width,
                         int32_t checkbox, int32_t position) {
    for (int g = 0; g < grids_.Count(); ++g) {
        TXMLDBGRIDType grid = grids_.GetGrid(g);
        // A column already there is left as it is, and the file is then not written.
        if (!SameId(grid.GetId(), gridKey) || ColumnExists(gridKey, columnId)) continue;
        TXMLDBGRID_COLUMNType column = grid.AppendColumn();
        column.SetId(columnId);
        column.SetName(caption);
        column.SetChecked(checked);
        column.SetWidth(width);
        column.SetCheckbox(checkbox);
        // position is only stored as a number; the node itself goes to the end of the grid.
        column.SetOrderNum(position);
        Save();
        return;
    }
}

void TGridCfg::SetColumnCaption(const std::string& gridKey, int index, const std::string& columnId,
                                const std::string& caption) {
    for (int g = 0; g < grids_.Count(); ++g) {
        TXMLDBGRIDType grid = grids_.GetGrid(g);
        if (!SameId(grid.GetId(), gridKey) || !ColumnExists(gridKey, columnId)) continue;
        // index picks the column, counted in file order; columnId is only checked to exist, so the
        // caller must pass both for the same column.
        grid.GetColumn(index).SetName(caption);
        Save();
        return;
    }
}

}  // namespace windows
