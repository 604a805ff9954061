// Command-line options of the script compiler veskcc, shared by the
// designer, which starts it, and the stand-in compiler, which parses them.
//
//   veskcc <target option><model> <no-warning option> <output option><path> <script>
#pragma once

// Immediately followed by the target model, e.g. "-tM2255".
inline constexpr char VeskccTargetOption[] = "-t";
// Turns off the one warning the designer does not want reported.
inline constexpr char VeskccNoWarningOption[] = "-w-unused";
// Immediately followed by the path of the compiled file to write.
inline constexpr char VeskccOutputOption[] = "-o";
