/*
 * Turns a parameter's mask and value into what lists, grid editors and refusal messages show, and
 * maps picked or typed text back to the stored value. A mask is a list of comma-separated fields;
 * an alias field reads "label>number", and range and free-entry fields are recognised by helpers
 * from other headers. Grid combo entries for aliases and store fields get list codes counted up
 * from INT32_MIN. ResolveGridComboText maps an entry back by its label, so those codes stay inside
 * the lists.
 */
#include "ParamEntries.h"

#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "ToolInfo.h"

namespace {

// The fields of a mask split at every ',' with no escape character; an
// empty mask has none.
wxArrayString SplitAtEveryComma(const wxString& mask)
{
    if (mask.empty())
        return wxArrayString();
    return wxSplit(mask, ',', '\0');
}

// An alias as lists show it: '_' as a blank, trailing blanks removed.
wxString ShownAlias(const wxString& alias)
{
    wxString shown = alias;
    shown.Replace("_", " ");
    // For example "Big_one_" shows as "Big one".
    return shown.Trim(true);
}

// Fields that name no alias of a combo list.
bool IsComboListSkipped(const wxString& field)
{
    return is_range_field(field) || IsFreeEntryField(field);
}

} // namespace

NumberBounds NumberBoundsOf(const wxString& mask)
{
    NumberBounds bounds;
    if (is_range_field(mask)) {
        // The minimum is read from the whole mask, as IntegerOfText reads it, and the maximum from
        // the text after the first '~'. A mask that is not a range field keeps the NumberBounds
        // defaults.
        bounds.min = IntegerOfText(mask);
        bounds.max = IntegerOfText(mask.AfterFirst('~'));
    }
    return bounds;
}

int32_t ShownNumber(const wxString& value, const wxString& mask)
{
    const NumberBounds bounds = NumberBoundsOf(mask);
    // An empty value shows the mask's own number, then is clamped, so a value above the maximum
    // shows as the maximum.
    const int32_t n = IntegerOfText(value.empty() ? mask : value);
    if (n < bounds.min)
        return bounds.min;
    if (n > bounds.max)
        return bounds.max;
    return n;
}

namespace {

// The bounds a number of this parameter type must keep: the whole mask of a
// number parameter, the first field of a range or number combo.
NumberBounds TypeBoundsOf(int type, const wxString& mask)
{
    // For a number combo with mask "1~10,Big>5", only "1~10" bounds the number.
    return NumberBoundsOf(type == PTYPE_NUMBER ? mask : mask.BeforeFirst(','));
}

wxString RangeText(const NumberBounds& bounds)
{
    return wxString::Format(wxT("Value must be between %ld and %ld."), long(bounds.min), long(bounds.max));
}

} // namespace

wxString RangeRefusalText(const wxString& value, int type, const wxString& mask)
{
    // Other types never get a range message.
    if (type != PTYPE_NUMBER && type != PTYPE_RANGE_COMBO && type != PTYPE_NUMBER_COMBO)
        return wxString();
    // Text that is not numeric gets no range message here; RefusalText words its refusal by type.
    if (!IsNumericText(value))
        return wxString();
    const NumberBounds bounds = TypeBoundsOf(type, mask);
    // The empty text and a lone sign count as 0, as the value test takes them.
    int32_t n = 0;
    // Text that IsWholeInteger refuses leaves `whole` false and so gets the range message, even
    // when it looks in range.
    const bool whole = value.empty() || value == "+" || value == "-" || IsWholeInteger(value, &n);
    if (whole && n >= bounds.min && n <= bounds.max)
        return wxString();
    return RangeText(bounds);
}

wxString RefusalText(const wxString& value, int type, const wxString& mask)
{
    // An empty result means the value is accepted.
    if (IsValidValue(value, type, mask))
        return wxString();
    // A range message takes precedence over the type's own message.
    const wxString range = RangeRefusalText(value, type, mask);
    if (!range.empty())
        return range;
    switch (type) {
    case PTYPE_STRING:
    case PTYPE_STRING_COMBO:
        return wxString::Format(wxT("Text must be shorter than %d characters."), default_string_size);
    case PTYPE_NUMBER_COMBO:
        return wxT("Value must be a number or the name of a store field.");
    default:
        // A number or range combo holding no number (nor alias).
        return RangeText(TypeBoundsOf(type, mask));
    }
}

int32_t AliasListCode(size_t k)
{
    // The k-th alias gets INT32_MIN + k; GridComboEntries only calls this for k below
    // AliasCodeCount, and store fields take the codes after those.
    return INT32_MIN + int32_t(k);
}

int32_t VariableListCode(size_t j)
{
    return INT32_MIN + int32_t(AliasCodeCount + j);
}

bool IsListCode(int32_t number)
{
    return number < ListCodeLimit;
}

std::vector<ListEntry> GridChoiceEntries(const wxString& mask)
{
    std::vector<ListEntry> entries;
    for (const wxString& field : SplitAtEveryComma(mask)) {
        // Range fields starting with a digit, such as "1~5", are left out; one starting with '-'
        // is not recognised by this test.
        if (!field.empty() && IsAsciiDigit(field[0]) && field.find('~', 1) != wxString::npos)
            continue;
        ListEntry entry;
        entry.label = field.BeforeFirst('>');
        entry.label.Replace("_", " ");
        // A field with no '>' gets the number of an empty text.
        entry.number = IntegerOfText(field.AfterFirst('>'));
        entries.push_back(entry);
    }
    return entries;
}

wxArrayString ComboAliasLabels(const wxString& mask, std::vector<int32_t>* numbers)
{
    wxArrayString labels;
    for (const wxString& field : SplitAtEveryComma(mask)) {
        if (IsComboListSkipped(field))
            continue;
        const wxString label = ShownAlias(field.BeforeFirst('>'));
        // An alias that is blank after ShownAlias is dropped without pushing a number, so
        // `numbers` stays parallel to `labels`.
        if (label.empty())
            continue;
        labels.Add(label);
        if (numbers)
            numbers->push_back(IntegerOfText(field.AfterFirst('>')));
    }
    return labels;
}

wxArrayString SortedVariables(const wxArrayString& names)
{
    wxArrayString sorted = names;
    // By character code, as the lists have always been ordered.
    sorted.Sort([](const wxString& a, const wxString& b) { return a.compare(b); });
    return sorted;
}

bool ComboListsStoreFields(int type)
{
    return type == PTYPE_STRING_COMBO || type == PTYPE_NUMBER_COMBO;
}

std::vector<ListEntry> GridComboEntries(const wxString& mask, int type,
                                        const wxArrayString& variables)
{
    std::vector<ListEntry> entries;
    std::vector<int32_t> numbers;
    // Entries beyond the reserved code counts take codes from ListCodeLimit upward, shared by
    // aliases and store fields.
    int32_t spare = ListCodeLimit;
    const wxArrayString labels = ComboAliasLabels(mask, &numbers);
    for (size_t k = 0; k < labels.size(); ++k) {
        ListEntry entry;
        entry.label = labels[k];
        // Number and range combos keep each alias's own number; string combo aliases get list
        // codes, since their stored value is the label.
        if (type != PTYPE_STRING_COMBO)
            entry.number = numbers[k];
        else
            entry.number = k < AliasCodeCount ? AliasListCode(k) : spare++;
        entries.push_back(entry);
    }
    // Range combos list aliases only.
    if (!ComboListsStoreFields(type))
        return entries;
    const wxArrayString sorted = SortedVariables(variables);
    for (size_t j = 0; j < sorted.size(); ++j) {
        ListEntry entry;
        entry.label = sorted[j];
        entry.number = j < VariableCodeCount ? VariableListCode(j) : spare++;
        entry.kind = ListEntry::VARIABLE;
        entries.push_back(entry);
    }
    return entries;
}

wxString ResolveGridComboText(const wxString& text, int type, const wxString& mask,
                              const std::vector<ListEntry>& entries)
{
    // A picked entry (or a text naming one in any letter case) is mapped by
    // the entry itself, so list codes never reach the block.
    for (const ListEntry& entry : entries) {
        // Case-insensitive, and the first matching entry wins.
        if (entry.label.CmpNoCase(text) != 0)
            continue;
        // A number or range combo alias becomes its number as decimal text; a string combo alias
        // or a store field becomes its label.
        if (entry.kind == ListEntry::ALIAS && type != PTYPE_STRING_COMBO)
            return wxString::Format("%d", entry.number);
        return entry.label;
    }
    // Other types, and numeric text, pass through unchanged.
    if ((type != PTYPE_STRING_COMBO && type != PTYPE_NUMBER_COMBO) || IsNumericText(text))
        return text;
    // An alias typed as the mask writes it ("Big_one").
    for (const wxString& field : SplitMask(mask)) {
        // The raw alias must match exactly, letter case included: with "Big_one>5" the text
        // "Big_one" gives "5".
        if (IsComboListSkipped(field) || field.BeforeFirst('>') != text)
            continue;
        int32_t number = 0;
        if (IsWholeInteger(field.AfterFirst('>'), &number))
            return wxString::Format("%d", number);
        // The first matching alias decides: when its number is not a whole integer, the text is
        // returned as typed.
        break;
    }
    return text;
}

wxString FileWildcard(const wxString& label, const wxString& mask)
{
    wxString patterns = mask;
    // For example, label "Images" with mask "*.png *.jpg" gives "Images
    // (*.png;*.jpg)|*.png;*.jpg".
    patterns.Replace(" ", ";");
    return label + " (" + patterns + ")|" + patterns;
}

std::vector<ChoiceEditorEntry> ChoiceEditorEntries(const wxString& mask)
{
    std::vector<ChoiceEditorEntry> entries;
    for (const wxString& field : SplitAtEveryComma(mask)) {
        ChoiceEditorEntry entry;
        entry.label = field.BeforeFirst('>');
        entry.label.Replace("_", " ");
        entry.valueText = field.AfterFirst('>');
        entries.push_back(entry);
    }
    return entries;
}

int ChoiceEditorSelection(const std::vector<ChoiceEditorEntry>& entries, const wxString& value)
{
    // Defaults to the first entry when nothing matches; when several match, the last one wins.
    int selection = 0;
    for (size_t n = 0; n < entries.size(); ++n)
        if (entries[n].valueText.CmpNoCase(value) == 0)
            selection = int(n);
    return selection;
}

wxString ChoiceEditorResult(const wxString& mask, int n)
{
    const wxArrayString fields = SplitAtEveryComma(mask);
    // An n outside the fields reads an empty field, giving the number of an empty text.
    const wxString entry = n >= 0 && size_t(n) < fields.size() ? fields[n] : wxString();
    return wxString::Format("%d", IntegerOfText(entry.AfterFirst('>')));
}

namespace {

// Number or string combo, by the text after a free entry's '>'.
int FreeEntryComboType(const wxString& field)
{
    // A free entry whose text after '>' starts with a number makes a number combo.
    return StartsWithNumber(field.AfterFirst('>')) ? PTYPE_NUMBER_COMBO : PTYPE_STRING_COMBO;
}

} // namespace

int EditorComboType(const wxString& mask)
{
    const wxArrayString fields = SplitMask(mask);
    if (fields.empty())
        return PTYPE_STRING_COMBO;
    // A free-entry field first in the mask decides the type before any range.
    if (IsFreeEntryField(fields[0]))
        return FreeEntryComboType(fields[0]);
    if (is_range_field(fields[0])) {
        // A range followed by a free entry takes the type of that free entry.
        if (fields.size() > 1 && IsFreeEntryField(fields[1]))
            return FreeEntryComboType(fields[1]);
        return PTYPE_RANGE_COMBO;
    }
    return PTYPE_STRING_COMBO;
}

wxString EditorComboValue(const wxString& text, int comboType, const wxString& mask)
{
    if (comboType == PTYPE_STRING_COMBO) {
        wxString value = text;
        // Turns blanks back into underscores, undoing ShownAlias's replacement; trailing blanks it
        // trimmed are not restored.
        value.Replace(" ", "_");
        return value;
    }
    for (const wxString& field : SplitMask(mask)) {
        if (IsComboListSkipped(field))
            continue;
        const wxString alias = field.BeforeFirst('>');
        // Matches the raw or the shown alias, letter case included.
        if (alias == text || ShownAlias(alias) == text)
            return wxString::Format("%d", IntegerOfText(field.AfterFirst('>')));
    }
    return text;
}

wxString ParameterPropertyName(const ToolInfo& tool, size_t index)
{
    if (index >= tool.pkey.size())
        return wxString();
    const wxString name = StripKeyPrefix(tool.pkey[index]);
    if (name.empty())
        return wxString();
    // A name that another key shares after StripKeyPrefix is ambiguous, so none is given.
    for (size_t j = 0; j < tool.pkey.size(); ++j)
        if (j != index && StripKeyPrefix(tool.pkey[j]) == name)
            return wxString();
    return name;
}
