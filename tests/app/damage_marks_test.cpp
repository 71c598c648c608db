// --mark-damaged: a damaged file's name keeps its slot on the label, "!" in place of its dot;
// a name that several files share is marked as often as its damaged files number.
#include "app/damage_marks.h"

#include <gtest/gtest.h>

#include "label/file_list.h"

namespace tabry {
namespace {

TEST(DamageMarks, TheMarkTakesTheDotsPlaceInTheSlot) {
    const struct {
        const char* name;
        const char* slot;
    } cases[] = {
        {"ALPHA.DAT", "ALPHA   !DAT "},
        {"LONGNAME.TXT", "LONGNAME!TXT "},
        {"A.B", "A       !B   "},
        {"README", "README  !    "},
    };
    for (const auto& c : cases) EXPECT_EQ(NameSlot(MarkedName(c.name)), c.slot) << c.name;
}

TEST(DamageMarks, SharedNamesAreMarkedAsOftenAsTheirDamagedFiles) {
    DiskCatalogue catalogue;
    catalogue.fileNames = {"A.TXT", "B.TXT", "A.TXT", "A.TXT", "C"};
    catalogue.fileCount = 5;
    DiskHealth health;
    health.files = {{"", "A.TXT", 1}, {"SUB", "A.TXT", 3}, {"", "C", 1}};
    MarkDamagedFiles(catalogue, FileListChoices{}, health);
    const std::vector<std::string> want = {"A       !TXT", "B.TXT", "A       !TXT", "A.TXT",
                                           "C       !"};
    EXPECT_EQ(catalogue.fileNames, want);
    EXPECT_NE(catalogue.fileLines[1].find("A       !TXT"), std::string::npos)
        << catalogue.fileLines[1];
}

}  // namespace
}  // namespace tabry
