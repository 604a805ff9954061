// The variable registry of the script being generated, and the settling of
// its field types.
#include "CodeGen.h"
#include "VariableTyping.h"

#include "Names.h"
#include "NumberText.h"

#include <cwctype>
#include <set>
#include <string>
#include <unordered_map>

wxArrayString varnames;
std::vector<uint32_t> varflags;

namespace {

const uint32_t TYPE_BITS = (1u << VTYPE_NUMBER) | (1u << VTYPE_STRING);

// Registry positions by folded name, built by ResetVariables; trusted while
// the registry keeps its size (else lookups scan).
std::unordered_map<std::wstring, int> nameIndex;
size_t indexedCount = 0;
bool indexBuilt = false;

int ScanVariables(const wxString& name)
{
    for (size_t i = 0; i < varnames.size(); ++i)
        if (varnames[i].CmpNoCase(name) == 0)
            return int(i);
    return -1;
}

// Records what the expansions read and sets, and runs them again when a
// field they read changed type.
class TypingRecorder {
public:
    struct Step {
        Block* block;
        int variant;
        std::vector<int> reads; // registry entries whose flag words it has read
    };

    void Enter(Block* block, int variant)
    {
        if (replaying)
            return;
        steps.push_back(Step{ block, variant, {} });
        current = steps.size() - 1;
    }

    void Leave()
    {
        if (!replaying)
            current = NONE;
    }

    void Read(int var)
    {
        if (current == NONE)
            return;
        std::vector<int>& reads = steps[current].reads;
        for (int r : reads)
            if (r == var)
                return;
        reads.push_back(var);
        readers[size_t(var)].push_back(current);
    }

    // A type bit of `var` was set by the current step (or, with none
    // running, between passes): the steps that read it run again, later in
    // this pass when they come after the current one, else in the next.
    void Changed(int var)
    {
        changedInPass = true;
        if (inNextPass.size() < steps.size())
            inNextPass.resize(steps.size(), false);
        for (size_t reader : readers[size_t(var)]) {
            if (current != NONE && reader > current)
                thisPass.insert(reader);
            else if (!inNextPass[reader]) {
                inNextPass[reader] = true;
                nextPass.push_back(reader);
            }
        }
    }

    void Solve(Block& root, const ToolInfo& tools, size_t expectedLines)
    {
        readers.assign(varnames.size(), {});
        // The first pass runs everything and finds the steps.
        wxArrayString scratch;
        scratch.Alloc(expectedLines);
        GenerateCode(scratch, &root, tools);
        current = NONE;
        inNextPass.resize(steps.size(), false);
        replaying = true;
        for (;;) {
            if (!changedInPass && !TypeUntypedAsNumbers())
                break;
            RunPass();
        }
    }

private:
    static const size_t NONE = size_t(-1);

    // After a pass that added no type bit, the fields no expansion typed
    // become numbers; false when there are none.
    bool TypeUntypedAsNumbers()
    {
        bool any = false;
        for (size_t i = 0; i < varflags.size(); ++i) {
            if (!(varflags[i] & TYPE_BITS)) {
                varflags[i] |= 1u << VTYPE_NUMBER;
                Changed(int(i));
                any = true;
            }
        }
        return any;
    }

    // One pass over the steps waiting for it, in generation order.
    void RunPass()
    {
        changedInPass = false;
        thisPass.insert(nextPass.begin(), nextPass.end());
        for (size_t s : nextPass)
            inNextPass[s] = false;
        nextPass.clear();
        wxArrayString scratch;
        while (!thisPass.empty()) {
            current = *thisPass.begin();
            thisPass.erase(thisPass.begin());
            Step& step = steps[current];
            if (step.variant == TYPING_CONDITION) {
                ConditionalExpression(step.block);
            } else {
                genFromTemplate(scratch, step.block, 0, step.variant);
                scratch.clear();
            }
        }
        current = NONE;
    }

    std::vector<Step> steps;
    std::vector<std::vector<size_t>> readers; // per registry entry
    std::set<size_t> thisPass;
    std::vector<size_t> nextPass;
    std::vector<bool> inNextPass;
    size_t current = NONE;
    bool replaying = false;
    bool changedInPass = false;
};

TypingRecorder* recorder = nullptr;

GenerationWatcher* watcher = nullptr;
Block* watchedBlock = nullptr; // the block whose expansion runs

bool IsVariableKey(const wxString& key)
{
    return StripKeyPrefix(key).Left(3).CmpNoCase(wxS("var")) == 0;
}

// True when the text reads completely as an integer of 0 or less; such
// values ("0", "-1") mean "no variable".
bool IsNoVariable(const wxString& value)
{
    int32_t number = 0;
    return IsWholeInteger(value, &number) && number <= 0;
}

// The positions of each tool's "var" parameters, found once per
// collection instead of once per block.
class VariableKeys {
public:
    const std::vector<size_t>& Of(const ToolInfo* tool)
    {
        const auto found = m_keys.find(tool);
        if (found != m_keys.end())
            return found->second;
        std::vector<size_t> positions;
        for (size_t i = 0; i < tool->pkey.size(); ++i)
            if (IsVariableKey(tool->pkey[i]))
                positions.push_back(i);
        return m_keys.emplace(tool, std::move(positions)).first->second;
    }

private:
    std::unordered_map<const ToolInfo*, std::vector<size_t>> m_keys;
};

// Adds the variable names of the chain to `names`, each name once: `seen`
// maps the folded names already listed to their positions.
void Collect(const Block* block, wxArrayString& names, std::unordered_map<std::wstring, int>& seen,
             VariableKeys& keys)
{
    for (const Block* b = block; b; b = b->m_next) {
        if (!b->m_tool)
            continue;
        for (size_t i : keys.Of(b->m_tool)) {
            const wxString value = b->GetParam(i);
            if (value.empty() || IsNoVariable(value) || IsReservedName(value))
                continue;
            if (seen.emplace(FoldedName(value), int(names.size())).second)
                names.Add(value);
        }
        if (b->m_children && b->m_children->m_next)
            Collect(b->m_children, names, seen, keys);
    }
}

} // namespace

void FoldName(const wxString& name, std::wstring& key)
{
    key.clear();
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
        key += wchar_t(std::towlower(wint_t((*it).GetValue())));
}

std::wstring FoldedName(const wxString& name)
{
    std::wstring key;
    key.reserve(name.length());
    FoldName(name, key);
    return key;
}

int FindVariable(const wxString& name)
{
    int found = -1;
    if (indexBuilt && indexedCount == varnames.size()) {
        static std::wstring key; // kept, so that a lookup allocates nothing
        FoldName(name, key);
        const auto it = nameIndex.find(key);
        if (it != nameIndex.end()) {
            found = it->second;
            if (varnames[size_t(found)].CmpNoCase(name) != 0) // changed behind the index
                found = ScanVariables(name);
        }
    } else {
        found = ScanVariables(name);
    }
    return found;
}

void ResetVariables(const Block& root)
{
    varnames.clear();
    nameIndex.clear();
    VariableKeys keys;
    Collect(&root, varnames, nameIndex, keys);
    indexedCount = varnames.size();
    indexBuilt = true;
    varflags.assign(varnames.size(), 0);
}

void EndVariableLookups()
{
    nameIndex.clear();
    indexBuilt = false;
    indexedCount = 0;
}

void CollectVariables(const Block* block, wxArrayString& names)
{
    std::unordered_map<std::wstring, int> seen;
    for (size_t i = 0; i < names.size(); ++i)
        seen.emplace(FoldedName(names[i]), int(i));
    VariableKeys keys;
    Collect(block, names, seen, keys);
}

uint32_t VariableBits(int var)
{
    if (var < 0)
        return 0;
    if (recorder)
        recorder->Read(var);
    return varflags[size_t(var)];
}

void AddVariableBits(int var, uint32_t bits)
{
    if (var < 0)
        return;
    if (watcher && watchedBlock && (bits & TYPE_BITS))
        watcher->FieldTyped(watchedBlock, var, bits & TYPE_BITS);
    const uint32_t before = varflags[size_t(var)];
    varflags[size_t(var)] = before | bits;
    if (recorder && ((before | bits) & ~before & TYPE_BITS))
        recorder->Changed(var);
}

TypingStep::TypingStep(Block* block, int variant)
{
    watchedBlock = block;
    if (recorder)
        recorder->Enter(block, variant);
}

TypingStep::~TypingStep()
{
    watchedBlock = nullptr;
    if (recorder)
        recorder->Leave();
}

void WatchGeneration(GenerationWatcher* w)
{
    watcher = w;
}

void NoteTextComparedInOrder(Block* block)
{
    if (watcher && block)
        watcher->TextComparedInOrder(block);
}

void SettleVariableTypes(Block& root, const ToolInfo& tools, size_t expectedLines)
{
    TypingRecorder solver;
    recorder = &solver;
    solver.Solve(root, tools, expectedLines);
    recorder = nullptr;
}
