#include "grid/layout_fixture.h"

#include "support/temp_dir.h"

namespace gridtest {

std::string Column(const std::string& id, const std::string& name, const std::string& checked,
                   const std::string& width, const std::string& checkbox, const std::string& order) {
    return "<DBGRID_COLUMN id=\"" + id + "\"><DBGRID_COLUMN_NAME>" + name +
           "</DBGRID_COLUMN_NAME><DBGRID_COLUMN_CHECKED>" + checked +
           "</DBGRID_COLUMN_CHECKED><DBGRID_COLUMN_WIDTH>" + width +
           "</DBGRID_COLUMN_WIDTH><DBGRID_COLUMN_CHECKBOX>" + checkbox +
           "</DBGRID_COLUMN_CHECKBOX><DBGRID_COLUMN_ORDERNUM>" + order +
           "</DBGRID_COLUMN_ORDERNUM></DBGRID_COLUMN>";
}

std::string Column(const std::string& id, const std::string& name, int checked, int width,
                   int checkbox, int order) {
    return Column(id, name, std::to_string(checked), std::to_string(width),
                  std::to_string(checkbox), std::to_string(order));
}

std::string Grid(const std::string& id, const std::string& columns) {
    return "<DBGRID id=\"" + id + "\">" + columns + "</DBGRID>";
}

std::string Layout(const std::string& grids) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBGRIDS>" + grids + "</DBGRIDS>";
}

std::filesystem::path WriteLayout(const std::filesystem::path& folder, const std::string& content) {
    std::filesystem::path file = folder / "DsGridConfig.xml";
    testsupport::WriteFile(file, content);
    return file;
}

}  // namespace gridtest
