#pragma once
// The shipped speech table for programs built in a folder below the source tree (benchmarks,
// fuzz targets): found by walking up from the program, loaded, and fatal when missing or empty.
#include "SpracheCharTextC.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

inline std::unique_ptr<TSpracheCharText> GelieferteTabelle()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::canonical("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 5 && !dir.empty(); ++i, dir = dir.parent_path()) {
        const fs::path datei = dir / "data" / "Config" / "SpracheCharText.txt";
        if (fs::is_regular_file(datei, ec)) {
            auto t = std::make_unique<TSpracheCharText>();
            t->Filename = QString::fromStdString(datei.string());
            if (t->LoadListe() && t->Count() > 0)
                return t;
        }
    }
    std::fprintf(stderr, "data/Config/SpracheCharText.txt not found above %s\n",
                 fs::canonical("/proc/self/exe", ec).filename().c_str());
    std::abort();
}
