// The SQLite database beside index.dbm and kelp.dbm: what a researcher
// searches by, one row a compound and one a phase (docs/database.md). dbm
// writes it; the program and `dbm query` ask it. Needs SQLite and the C++
// library only, so the tools link it without the rest of the program.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

// The file's name in the database directory.
extern const char PHASEDB_FILE[];

struct PhaseMoment {
    std::string site, element;
    double size = 0;             // from the text's moment table, in Bohr magnetons
    bool has_components = false; // along a, b, c as the file gives them
    double ma = 0, mb = 0, mc = 0;
};

struct PhaseFacts {
    int slot = 0; // 1 to 9: the index's slot and the member .mK
    std::string label, type, entry, doi, bns, magnetic_group, og, parent_group, experiment;
    int parent_number = 0;
    std::vector<std::string> k;                                             // as written, "1/2 0 0"
    double t_transition = -1, t_experiment = -1, field = -1, pressure = -1; // -1: not known
    bool under_field = false; // the label or a remark says the phase needs a field
    std::vector<PhaseMoment> moments;
};

struct CompoundFacts {
    int record = 0; // 1-based place in index.dbm
    std::string cif, name, formula, parent_group;
    int parent_number = 0;
    std::vector<PhaseFacts> phases;
};

// --- Spellings -------------------------------------------------------------
// A propagation vector: "1/2 0 0", "0.5 0 0", "(1/2,0,0)", "k=0", "[0 0 0]",
// "k1 = (0, 1/2, -1/4)". false when it is none.
bool kvector_parse(const std::string& text, double v[3]);
// The key of a vector's class: the vector, its negative and both plus any
// vector of whole numbers have one key. Components within 0.001 of a
// fraction with a denominator up to 12 are taken as that fraction.
std::string kvector_key(const double v[3]);
// Whether every component is such a fraction.
bool kvector_commensurate(const double v[3]);
// A formula's elements with their counts: "Bi0.85Ca0.15Fe0.55Mn0.45O3",
// "Ba Fe2 As2", "Er(Co0.667Ga0.333)2". false when it is not a formula.
bool formula_elements(const std::string& formula, std::vector<std::pair<std::string, double>>& out);
// The same formula in any element order and spacing has one key: elements
// sorted, counts as numbers ("As2 Ba Fe2"). Empty when it is not a formula.
std::string formula_key(const std::string& formula);
// Whether `text` (blanks and case ignored) writes exactly these elements
// with these counts, in any order: "o3cr2" for Cr2 O3.
bool formula_spelled(const std::string& text,
                     const std::vector<std::pair<std::string, double>>& elements);
// A group symbol without blanks and underscores: "P n' m a'" -> "Pn'ma'".
std::string group_key(const std::string& symbol);
// The crystal system of a space-group number, "" outside 1 to 230.
const char* crystal_system(int number);

// --- Questions -------------------------------------------------------------
struct PhaseQuery {
    std::vector<std::string> elements;
    std::string group, bns, magnetic_group, k, t_range, type, entry, formula;
};
// What a query's values must look like; "" when they do, else the reason.
std::string query_check(const PhaseQuery& q);
// "LOW-HIGH" with either end open; false when it is not a range.
bool t_range_parse(const std::string& text, double& low, double& high);

struct PhaseHit {
    int record = 0, slot = 0;
    std::string cif, name, formula, label, type, entry, bns, magnetic_group, parent_group;
    int parent_number = 0;
    std::string k; // the vectors as written, "; " between them
    double t_transition = -1;
};

class PhaseDb {
public:
    PhaseDb() = default;
    ~PhaseDb();
    PhaseDb(const PhaseDb&) = delete;
    PhaseDb& operator=(const PhaseDb&) = delete;
    // Opens a database file for reading, or a copy of one held in memory.
    // false with the reason in error(): missing, not a database, damaged,
    // or not of this program.
    bool open(const std::string& path);
    bool open_bytes(const std::string& bytes);
    bool is_open() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }
    // The phases that match every criterion given, in index order. false
    // when the database fails (the reason in error()).
    bool query(const PhaseQuery& q, std::vector<PhaseHit>& out);
    // The compounds a compound search names: the list name or the CIF name
    // without blanks and case, or the full formula in any element order,
    // blanks and case ignored ("cr2o3", "O3 Cr2"); in index order, without
    // phases.
    bool compounds_named(const std::string& text, std::vector<CompoundFacts>& out);
    // For each record of the index (from 0), 1 when its formula holds the
    // element; false when the text is no element symbol.
    bool records_with_element(const std::string& symbol, std::vector<unsigned char>& marks);
    // Every compound and phase, as the database holds them.
    bool read_all(std::vector<CompoundFacts>& out);

private:
    bool check_schema();
    sqlite3* db_ = nullptr;
    std::string error_;
};

// The database of these compounds as the bytes of an SQLite file; false
// with the reason in `error`.
bool phasedb_bytes(const std::vector<CompoundFacts>& cs, std::string& bytes, std::string& error);
