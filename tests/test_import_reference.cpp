// dbm import's references and accents: the citation of the paper, and the
// letters beyond ASCII in the font's code page.
#include <gtest/gtest.h>

#include "tests/support/mcif_import.h"
#include "tests/support/source_tree.h"
#include "views/loadpic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace mcif_test;

// The paper is cited with its pages, or with its article number where the
// journal numbers articles and the file gives no pages.
TEST(Import, ReferencesCiteThePagesOrTheArticleNumber)
{
    struct Case {
        const char *pages, *cited;
    } cases[] = {
        {"_citation_page_first 779\n", "Phys. Rev. 90, 779 (1953)."},
        {"_citation_page_first ?\n_citation_article_id 174406\n", "Phys. Rev. 90, 174406 (1953)."},
        {"_citation_page_first 779\n_citation_article_id 174406\n", "Phys. Rev. 90, 779 (1953)."},
        {"_citation_page_first ?\n", "Phys. Rev. 90 (1953)."},
        // A '?' the file left before a value.
        {"_citation_page_first 779\n_citation_DOI ?10.1103/PhysRev.90.779\n",
         "Phys. Rev. 90, 779 (1953). doi:10.1103/PhysRev.90.779"},
    };
    // An author's name that ends with the comma that joins them.
    {
        std::string dir = make_temp_dir("cite");
        write_file(dir + "/mnf2.mcif", replaced(rutile("3.3010(2)", "67", "?"), "'R. A. Erickson'",
                                                "'R. A. Erickson,'\r'C. G. Shull'"));
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string ref = std::regex_replace(read_file(extract(im, im.recs[0], 1) + "/mnf2.ref"),
                                             std::regex("\n  "), " ");
        EXPECT_NE(ref.find("R. A. Erickson, C. G. Shull, Phys. Rev."), std::string::npos) << ref;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        std::string dir = make_temp_dir("cite");
        std::string f = rutile("3.3010(2)", "67", "?");
        f = replaced(f, "_citation_page_first 779\r", "");
        f = replaced(f, "_citation_year",
                     std::regex_replace(c.pages, std::regex("\n"), "\r") + "_citation_year");
        write_file(dir + "/mnf2.mcif", f);
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string x = extract(im, im.recs[0], 1);
        std::string ref = std::regex_replace(read_file(x + "/mnf2.ref"), std::regex("\n  "), " ");
        EXPECT_NE(ref.find(c.cited), std::string::npos) << ref;
    }
}

// The DOI is cited whole in the references and the magnetic text: on one
// line where a line holds it, else broken only after a '/' or a '.'.
TEST(Import, TheDoiIsWholeAndBrokenOnlyAfterASlashOrADot)
{
    const char* const dois[] = {
        "10.1103/PhysRevB.93.094401",                        // fits a line
        "10.1016/j.jmmm.2019.165432superconductingsample12", // longer than a line
        "10.1107/S2052520616012345/supplementarydata/part2",
    };
    for (const char* doi : dois) {
        SCOPED_TRACE(doi);
        std::string dir = make_temp_dir("doi");
        write_file(dir + "/mnf2.mcif",
                   replaced(rutile("3.3010(2)", "67", "?"), "_citation_year",
                            std::string("_citation_DOI ") + doi + "\r_citation_year"));
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string x = extract(im, im.recs[0], 1);
        for (const char* ext : {".ref", ".m1"}) {
            SCOPED_TRACE(ext);
            std::istringstream in(read_file(x + "/mnf2" + ext));
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find("doi:") != std::string::npos;
            });
            ASSERT_NE(at, lines.end());
            std::string whole = at->substr(at->find("doi:") + 4);
            bool fits = std::strlen(doi) + 4 <= 36;
            for (auto l = at + 1; whole.size() < std::strlen(doi) && l != lines.end(); ++l) {
                EXPECT_FALSE(fits) << "a DOI that fits a line is broken: " << *l;
                ASSERT_EQ(l->compare(0, 2, "  "), 0) << *l;
                char end = whole.back();
                EXPECT_TRUE(end == '/' || end == '.') << "broken after " << whole;
                whole += l->substr(2);
            }
            EXPECT_EQ(whole.substr(0, std::strlen(doi)), doi);
        }
    }
}

// Letters beyond ASCII come out as the code page 437 letters the font has,
// the nearest plain letter where it has none, '?' where there is none.
TEST(Import, AccentedLettersBecomeTheFontsLetters)
{
    std::string dir = make_temp_dir("accents");
    write_file(dir + "/mnf2.mcif", replaced(rutile("3.3010(2)", "67", "?"), "'R. A. Erickson'",
                                            "'R. \xc3\x89ricks\xc3\xb6n, J. Nu\xc3\xb1"
                                            "ez, W. S\xc5\x82"
                                            "awi\xc5\x84ski, Y. \xc5\x8cnuki, H. B\xc4\x85k, "
                                            "M. Mu\xcc\x88ller, "
                                            "\xe4"
                                            "\xb8"
                                            "\xad"
                                            "'"));
    Imported im = import_and_build({dir + "/mnf2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    std::string x = extract(im, im.recs[0], 1);
    std::string ref = read_file(x + "/mnf2.ref");
    EXPECT_NE(ref.find("R. \x90ricks\x94n, J. Nu\xa4"
                       "ez, W. Slawinski,\n  Y. Onuki, H. Bak, M. Muller, ?,\n  Phys. Rev."),
              std::string::npos)
        << ref;
}

} // namespace
