// CPU time of the simulated dongle: a script upload with and without the
// trace, and linking a button while a large script is stored, each beside
// its floor (the file work that no simulation can avoid). With --realtime it
// also times a real-time upload against the sum of its pauses.
//
//   sim_upload_bench [--realtime]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "m2200constants.h"
#include "m2200device.h"
#include "simstate.h"

namespace {

double cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median CPU time of `runs` calls; `prepare` runs before each, untimed.
double median_cpu_ms(int runs, const std::function<void()> &prepare, const std::function<void()> &work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        double start = cpu_ms();
        work();
        times.push_back(cpu_ms() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::vector<uint8_t> zkv_image(uint32_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = ZKV_HEADER_SIZE; i < size; ++i) bytes[i] = uint8_t(i * 7);
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(size >> (8 * i));
    bytes[4] = uint8_t(ZKV_MAGIC);
    bytes[5] = uint8_t(ZKV_MAGIC >> 8);
    bytes[6] = ZKV_FILE_VERSION;
    bytes[7] = ZKV_RUNTIME_VERSION;
    return bytes;
}

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void row(const char *what, double measure, double floor) {
    printf("%-44s %9.2f ms %9.2f ms %7.1fx\n", what, measure, floor, measure / floor);
}

}  // namespace

int main(int argc, char **argv) {
    bool realtime = argc > 1 && !strcmp(argv[1], "--realtime");
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sim_upload_bench-XXXXXX";
    char *folder = &pattern[0];
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder, state = dir + "/dongle.ini", trace = dir + "/trace.txt";
    const std::string script = dir + "/script.zkv";
    std::vector<uint8_t> image = zkv_image(32 * 1024);
    write_file(script, std::string(image.begin(), image.end()));
    setenv("M2200_SIM", state.c_str(), 1);
    unsetenv("M2200_SIM_TRACE");
    unsetenv("M2200_SIM_REALTIME");
    const int runs = 9;

    printf("%-44s %12s %12s %8s\n", "simulated dongle, CPU (median of 9)", "measure", "floor", "ratio");

    auto fresh = [&] { unlink(state.c_str()); };
    double upload = median_cpu_ms(runs, fresh, [&] { uploadscript(0, script.c_str()); });
    // Floor: storing the new state once (the fresh dongle has no file to read).
    std::string error;
    SimDongleState uploaded;
    LoadSimState(state, uploaded, error);
    const std::string uploaded_text = uploaded.Text();
    double store = median_cpu_ms(runs, fresh, [&] { StoreSimState(state, uploaded_text, error); });
    row("upload 32 KiB, no trace", upload, store);

    // Floor of the trace: the untraced upload plus its trace text written
    // in one piece.
    setenv("M2200_SIM_TRACE", trace.c_str(), 1);
    double traced = median_cpu_ms(runs, [&] { fresh(); unlink(trace.c_str()); },
                                  [&] { uploadscript(0, script.c_str()); });
    std::string text = read_file(trace);
    double write_trace = median_cpu_ms(runs, [&] { unlink(trace.c_str()); }, [&] {
        FILE *f = fopen(trace.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    });
    unsetenv("M2200_SIM_TRACE");
    row("upload 32 KiB, trace on", traced, upload + write_trace);

    // Linking one button as m2200cmd -switches does: the dongle is opened
    // twice (link, read back) and stores three changes (clear, link, action
    // list). Floor: reading and writing that state once.
    SimDongleState big;
    big.script = std::vector<uint8_t>(256 * 1024, 0x5A);
    big.active = true;
    const std::string big_text = big.Text();
    double link = median_cpu_ms(runs, [&] { write_file(state, big_text); }, [&] {
        uint16_t links[M2200_LINK_SLOTS] = {12, 0, 0, 0, 0, 0};
        updateconfig(0, links, nullptr, nullptr, 1);
        updateconfig(0, links, nullptr, nullptr, 0);
    });
    double once = median_cpu_ms(runs, [&] { write_file(state, big_text); }, [&] {
        SimDongleState s;
        LoadSimState(state, s, error);
        StoreSimState(state, s.Text(), error);
    });
    row("link a button, 256 KiB script stored", link, once);

    if (realtime) {
        // Wall time of a real-time upload against the sum of the pauses it
        // asked for, as the trace records them.
        fresh();
        unlink(trace.c_str());
        setenv("M2200_SIM_TRACE", trace.c_str(), 1);
        setenv("M2200_SIM_REALTIME", "1", 1);
        auto start = std::chrono::steady_clock::now();
        uploadscript(0, script.c_str());
        double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        unsetenv("M2200_SIM_REALTIME");
        unsetenv("M2200_SIM_TRACE");
        double pauses = 0;
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, 2, "S ") == 0) pauses += atof(line.c_str() + 2);
        printf("%-44s %9.0f ms %9.0f ms %7.3fx  (wall time)\n", "upload 32 KiB in real time", wall,
               pauses, wall / pauses);
    }

    unlink(state.c_str());
    unlink(trace.c_str());
    unlink(script.c_str());
    rmdir(folder);
    return 0;
}
