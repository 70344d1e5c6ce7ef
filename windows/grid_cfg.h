// The grid layout file DsGridConfig.xml: which dataset fields each grid shows as columns,
// with caption, visibility, width, check-box display and position. Every operation opens
// the file afresh (one TGridCfg per operation) and saves it whole; nothing is cached.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "windows/column_collection.h"
#include "windows/grid_cfg_error.h"
#include "windows/grid_xml.h"

namespace windows {

inline constexpr char kGridConfigFile[] = "DsGridConfig.xml";

// Grid keys and column ids match when, as GBK text with ASCII letters upper-cased, they
// are equal; nothing is trimmed.
bool SameId(const std::string& a, const std::string& b);

class TGridCfg {
public:
    // A relative name lies in the host program's folder. Raises GridCfgError when the file
    // is missing or no well-formed layout file. A file that declares GB2312 or GBK is read
    // in that encoding; Save writes UTF-8.
    explicit TGridCfg(const std::string& fileName);

    // The columns of the first grid with that key, in document order; empty when none
    // matches. A value that cannot be read raises GridCfgError.
    TcolumnCollection GetColumns(const std::string& gridKey);
    // The whole document; raises GridCfgWriteError when the file cannot be written.
    void Save();

    // The setters change the first column with that id in the first grid with that key,
    // and nothing when there is none; they do not save.
    void SetColumnChecked(const std::string& gridKey, const std::string& columnId, bool checked);
    void SetColumnOrderNum(const std::string& gridKey, const std::string& columnId, int32_t position);
    void SetColumnWidth(const std::string& gridKey, const std::string& columnId, int32_t width);

    // The column id argument is trimmed of blanks and control characters; the stored one not.
    bool ColumnExists(const std::string& gridKey, const std::string& columnId);
    // Appends the column to the first grid with that key unless it holds the id, and saves.
    void AddColumn(const std::string& gridKey, const std::string& columnId, const std::string& caption,
                   int32_t checked, int32_t width, int32_t checkbox, int32_t position);
    // Captions the column at index (from 0) of the grid when the grid holds the id, and saves.
    void SetColumnCaption(const std::string& gridKey, int index, const std::string& columnId,
                          const std::string& caption);

    const std::string& FileName() const { return fileName_; }

private:
    // The first grid with that key and its first column with that id, or nothing.
    std::optional<TXMLDBGRID_COLUMNType> FindColumn(const std::string& gridKey,
                                                    const std::string& columnId);

    pugi::xml_document doc_;
    TXMLDBGRIDSType grids_;
    std::string fileName_;
};

}  // namespace windows
