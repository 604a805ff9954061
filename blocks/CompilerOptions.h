// Command-line options of the script compiler veskcc, shared by the
// designer, which starts it, and the stand-in compiler, which parses them
// (tools/veskcc/README.md).
//
//   veskcc <target option><model> <no-warning option> <output option><path> <script>
//
// Each option is one argument with its value written directly after it.
#pragma once

// Immediately followed by the target model, e.g. "-tM2255".
inline constexpr char VeskccTargetOption[] = "-t";
// Turns off the one warning the designer does not want reported: a field
// that nothing uses (warning 60), which a design may well hold.
inline constexpr char VeskccNoWarningOption[] = "-w-unused";
// Immediately followed by the path of the compiled file to write.
inline constexpr char VeskccOutputOption[] = "-o";
