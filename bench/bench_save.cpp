// Saving scripts: the designer's save (design text plus WriteScript) on
// designs built in code, timed against writing the same bytes to a file.
//
//   bench_save [target file]     (default: the build tree's M2255 target)
//
// Designs, all inside one boot event of the shipped M2255 target:
//   chain N   a block setting v1 to 5, an if comparing vN with vN, then ifs
//             comparing vK with vK+1 for K = N-1 down to 1: the field type
//             travels from v1 along the chain, against the generation order;
//   wide B/F  B blocks setting fields, over F distinct fields (field K mod F).
#include "BenchTools.h"

#include "Blocks.h"
#include "Script.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const ToolInfo* FindToolByKey(const ToolInfo& tools, const char* category, const char* key)
{
    for (const ToolInfo* t = tools.next; t; t = t->next)
        if (t->category == category && t->key == key)
            return t;
    std::fprintf(stderr, "the target has no tool %s:%s\n", category, key);
    std::exit(1);
}

struct Design {
    std::string name;
    int fields = 0;
    Block root;
    Block* boot = nullptr;
    Block* last = nullptr; // the boot block's last child
    ~Design() { root.DeleteChain(); }

    // Appends a block to the boot block's children (in constant time).
    void Add(const ToolInfo* tool, std::initializer_list<std::string> values)
    {
        auto* block = new Block;
        block->m_tool = tool;
        size_t i = 0;
        for (const std::string& v : values)
            block->SetParam(i++, wxString::FromUTF8(v.c_str()));
        block->m_parent = boot;
        (last ? last : boot->GetChildRoot())->m_next = block;
        last = block;
    }
};

class Target {
public:
    explicit Target(const std::string& path)
    {
        const IniFile file(wxString::FromUTF8(path.c_str()));
        ApplyTargetSettings(ReadTargetSettings(file), shared);
        if (ReadTargetTools(file, tools) == 0) {
            std::fprintf(stderr, "no tools in %s\n", path.c_str());
            std::exit(1);
        }
        boot = FindToolByKey(tools, "event", "boot");
        set = FindToolByKey(tools, "compute", "set");
        ifTool = FindToolByKey(tools, "flow", "if");
    }
    ~Target() { DeleteToolList(tools); }

    void Start(Design& d) const
    {
        d.boot = new Block;
        d.boot->m_tool = boot;
        d.root.AppendToChain(d.boot);
    }

    void BuildChain(Design& d, int n) const
    {
        d.name = "chain " + std::to_string(n);
        d.fields = n;
        Start(d);
        d.Add(set, { "v1", "5" });
        const std::string last = "v" + std::to_string(n);
        d.Add(ifTool, { last, "0", last });
        for (int k = n - 1; k >= 1; --k)
            d.Add(ifTool, { "v" + std::to_string(k), "0", "v" + std::to_string(k + 1) });
    }

    void BuildWide(Design& d, int blocks, int fields) const
    {
        d.name = "wide " + std::to_string(blocks) + "/" + std::to_string(fields);
        d.fields = fields;
        Start(d);
        for (int k = 0; k < blocks; ++k)
            d.Add(set, { "f" + std::to_string(k % fields), std::to_string(k) });
    }

    ToolInfo tools;
    ParamBounds shared;
    const ToolInfo *boot, *set, *ifTool;
};

int CountBlocks(const Block* chain)
{
    int n = 0;
    for (const Block* b = chain; b; b = b->m_next) {
        if (b->m_tool)
            ++n;
        n += b->m_children ? CountBlocks(b->m_children->m_next) : 0;
    }
    return n;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

struct Timing {
    std::vector<double> saves;  // seconds per save
    std::vector<double> floors; // seconds to write the same bytes
    size_t bytes = 0;

    double Save() const { return Median(saves); }
    double Fastest() const { return *std::min_element(saves.begin(), saves.end()); }
    double Slowest() const { return *std::max_element(saves.begin(), saves.end()); }
    double Floor() const { return Median(floors); }
};

// Saves the design once as the designer does, then writes its bytes to a
// file of their own for the floor.
void SaveOnce(Design& d, const Target& target, const std::string& folder, Timing& t)
{
    const wxString path = wxString::FromUTF8((folder + "/bench.vsk").c_str());
    const BenchClock::time_point start = BenchClock::now();
    const wxString design = SerializeAll(d.root, true, wxArrayString(), false);
    if (!WriteScript(path, "M2255", d.root, target.tools, design, "Benchmark")) {
        std::fprintf(stderr, "saving failed\n");
        std::exit(1);
    }
    t.saves.push_back(SecondsSince(start));

    const std::string bytes = ReadFile(path.utf8_string());
    const std::string copy = folder + "/floor.vsk";
    const BenchClock::time_point written = BenchClock::now();
    FILE* f = std::fopen(copy.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", copy.c_str());
        std::exit(1);
    }
    t.floors.push_back(SecondsSince(written));
    t.bytes = bytes.size();
}

// Saves the design several times when that is quick.
Timing TimeSave(Design& d, const Target& target, const std::string& folder)
{
    Timing t;
    double spent = 0;
    for (int run = 0; run < 7 && (run == 0 || spent < 2.0); ++run) {
        SaveOnce(d, target, folder, t);
        spent += t.saves.back();
    }
    return t;
}

void PrintHeader(const char* title)
{
    std::printf("\n%s\n", title);
    std::printf("%-18s %7s %7s %8s %11s %11s %13s %8s\n", "design", "blocks", "fields", "KB",
                "save ms", "us/block", "floor us/bl", "ratio");
}

void PrintRow(const Design& d, const Timing& t)
{
    const int blocks = CountBlocks(d.root.m_next);
    std::printf("%-18s %7d %7d %8.1f %11.1f %11.2f %13.3f %7.0fx\n", d.name.c_str(), blocks, d.fields,
                t.bytes / 1024.0, t.Save() * 1e3, t.Save() * 1e6 / blocks, t.Floor() * 1e6 / blocks,
                t.Floor() > 0 ? t.Save() / t.Floor() : 0.0);
    std::fflush(stdout);
}

Timing Run(Design& d, const Target& target, const std::string& folder)
{
    const Timing t = TimeSave(d, target, folder);
    PrintRow(d, t);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string targetPath = argc > 1 ? argv[1] : ProgramFolder() + "/../target/M2255.vtd";
    if (access(targetPath.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "usage: bench_save [target file]   (%s not found)\n", targetPath.c_str());
        return 2;
    }
    const Target target(targetPath);
    char folderName[] = "/tmp/bench-save-XXXXXX";
    if (!mkdtemp(folderName)) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const std::string folder = folderName;

    PrintHeader("Field types travelling along a chain (floor: writing the same bytes)");
    for (int n : { 200, 400, 800, 1600, 3200, 10000 }) {
        Design d;
        target.BuildChain(d, n);
        const Timing t = Run(d, target, folder);
        if (t.Save() > 30) {
            std::printf("(larger chains skipped: this one took %.0f s)\n", t.Save());
            break;
        }
    }

    PrintHeader("Many store fields (30,000 blocks; floor: the cost per block at 300 fields)");
    {
        // Saved in turns, so that the machine's load falls on all alike.
        const int fieldCounts[] = { 300, 3000, 30000 };
        Design designs[3];
        Timing timings[3];
        for (int i = 0; i < 3; ++i)
            target.BuildWide(designs[i], 30000, fieldCounts[i]);
        for (int round = 0; round < 11; ++round)
            for (int i = 0; i < 3; ++i)
                SaveOnce(designs[i], target, folder, timings[i]);
        for (int i = 0; i < 3; ++i) {
            PrintRow(designs[i], timings[i]);
            std::printf("%18s per-block cost %.2fx that at 300 fields, median (%.2fx, fastest saves); "
                        "goal: at most 1.5x\n", "", timings[i].Save() / timings[0].Save(),
                        timings[i].Fastest() / timings[0].Fastest());
        }
    }

    PrintHeader("Large designs (goal: 10,000 blocks in under 1 s; per block at most 1.2x that at 10,000)");
    {
        // In turns like the fields above, several saves each, so that a busy
        // moment of the machine does not fall on one size alone.
        const int sizes[] = { 10000, 50000, 100000 };
        const int count = int(sizeof sizes / sizeof sizes[0]);
        Design designs[count];
        Timing timings[count];
        for (int i = 0; i < count; ++i)
            target.BuildWide(designs[i], sizes[i], sizes[i]);
        for (int round = 0; round < 7; ++round)
            for (int i = 0; i < count; ++i)
                SaveOnce(designs[i], target, folder, timings[i]);
        for (int i = 0; i < count; ++i) {
            PrintRow(designs[i], timings[i]);
            const double perBlock = timings[i].Save() / sizes[i];
            const double smallest = timings[0].Save() / sizes[0];
            std::printf("%18s per-block cost %.2fx that at %d blocks, median (%.2fx, fastest saves; "
                        "min %.0f / max %.0f ms)\n", "", perBlock / smallest, sizes[0],
                        (timings[i].Fastest() / sizes[i]) / (timings[0].Fastest() / sizes[0]),
                        timings[i].Fastest() * 1e3, timings[i].Slowest() * 1e3);
        }
    }

    std::remove((folder + "/bench.vsk").c_str());
    std::remove((folder + "/floor.vsk").c_str());
    rmdir(folder.c_str());
    return 0;
}
