/*
 * Builds the record of where a map comes from, as one line of JSON, and reads such a record back.
 * ProvenanceJson hashes the local inputs through a task group, then gathers options, manifest,
 * files and the build's commit. HistoryOf and CommitOf parse that text again and fall back to a
 * plain answer when it lacks what they look for, so the keys written and the keys read have to
 * change together.
 */
#include "tav/map/provenance.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "common/version.h"
#include "tav/map/task_group.h"
#include "tav_map_commit.h"

namespace tav::map {

using nlohmann::json;

std::string Sha256OfFile(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the check below then
    // refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FatalError(path + ": cannot read: " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FatalError(path + ": not a regular file");
    }
    // The context frees itself, but fd is a bare descriptor, closed by hand before each throw.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        ::close(fd);
        throw FatalError(path + ": cannot compute its SHA-256");
    }
    std::vector<unsigned char> buf(1 << 20);
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, so it is kept for the message.
            const int error = errno;
            ::close(fd);
            throw FatalError(path + ": cannot read: " + std::strerror(error));
        }
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // High nibble first: the byte 0xa7 gives "a7", and the 32 bytes of a SHA-256 give 64
    // characters.
    for (unsigned int i = 0; i < len; ++i) {
        hex += kHex[md[i] >> 4];
        hex += kHex[md[i] & 15];
    }
    return hex;
}

const char* SourceCommit() {
    return TAV_SOURCE_COMMIT;
}

std::string ProvenanceJson(const ProvenanceOptions& o, const std::string& manifestText,
                           const std::vector<ProvenanceInput>& inputs, batch::ThreadPool* pool) {
    // Sized before any task starts, so each task writes its own slot and needs no lock. A remote
    // input's slot stays empty.
    std::vector<std::string> sums(inputs.size());
    {
        TaskGroup hashes(pool);
        // The tasks take i by value, since the loop moves on, and the rest by reference, so Wait
        // has to come before sums is read.
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (!inputs[i].remote)
                hashes.RunTask([&, i] { sums[i] = Sha256OfFile(inputs[i].path); });
        hashes.Wait();
    }
    json options = json::object();
    options["plant"] = o.plant;
    if (!o.soil.empty()) options["soil"] = o.soil;
    if (!o.soilGrid.empty()) options["soil_grid"] = o.soilGrid;
    if (!o.soilTable.empty()) options["soil_table"] = o.soilTable;
    options["grid"] = o.grid;
    options["kind"] = o.kind;
    options["start"] = o.start;
    // Unlike the options left out when empty, "window" is present even when there is none, as
    // null.
    options["window"] =
        o.hasWindow ? json(std::vector<int>(o.window, o.window + 4)) : json(nullptr);
    if (o.firstYear > 0) options["years"] = {o.firstYear, o.lastYear};
    json files = json::array();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ProvenanceInput& in = inputs[i];
        if (in.remote) {
            files.push_back(
                {{"role", in.role}, {"path", in.path}, {"size", nullptr}, {"sha256", nullptr}});
            continue;
        }
        struct stat st {};
        const long long size = ::stat(in.path.c_str(), &st) == 0 ? st.st_size : -1;
        files.push_back(
            {{"role", in.role}, {"path", in.path}, {"size", size}, {"sha256", sums[i]}});
    }
    json record;
    record["suite"] = {{"version", kSuiteVersion}, {"commit", SourceCommit()}};
    record["command"] = "tav map";
    record["options"] = options;
    // Parsed, so that the manifest nests in the record as JSON and not as one escaped string.
    record["manifest"] = json::parse(manifestText, nullptr, false);
    record["inputs"] = files;
    // The json type keeps object keys sorted, so the order of the assignments above does not show
    // in the text.
    return record.dump();
}

std::string HistoryOf(const std::string& provenance) {
    const json record = json::parse(provenance, nullptr, false);
    // operator[] on a const json requires the key to exist, hence contains before each lookup.
    if (!record.is_object() || !record.contains("options") || !record["options"].is_object())
        return "tav map";
    const json& o = record["options"];
    auto text = [&](const char* key) {
        return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
    };
    auto quoted = [](const std::string& s) {
        if (!s.empty() && s.find_first_of(" \t'\"\\$`") == std::string::npos) return s;
        std::string q = "'";
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'. An empty string becomes ''.
        for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string h = "tav map --plant " + quoted(text("plant"));
    if (!text("soil").empty()) h += " --soil " + quoted(text("soil"));
    if (!text("soil_grid").empty())
        h += " --soil-grid " + quoted(text("soil_grid")) + " --soil-table " +
             quoted(text("soil_table"));
    h += " --grid " + quoted(text("grid"));
    if (o.contains("window") && o["window"].is_array() && o["window"].size() == 4) {
        h += " --window ";
        for (std::size_t i = 0; i < 4; ++i) h += (i ? "," : "") + o["window"][i].dump();
    }
    // The pair [1991,2020] becomes --years 1991-2020.
    if (o.contains("years") && o["years"].is_array() && o["years"].size() == 2)
        h += " --years " + o["years"][0].dump() + "-" + o["years"][1].dump();
    return h;
}

std::string CommitOf(const std::string& provenance) {
    const json record = json::parse(provenance, nullptr, false);
    if (record.is_object() && record.contains("suite") && record["suite"].is_object() &&
        record["suite"].contains("commit") && record["suite"]["commit"].is_string())
        return record["suite"]["commit"].get<std::string>();
    return "unknown";
}

}  // namespace tav::map
