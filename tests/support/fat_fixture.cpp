/*
 * Builds FAT disk images for tests by running mkfs.fat and the mtools commands as child processes.
 * RunProgram starts each one and FatImage turns a failure into an exception. A FatImage keeps its
 * image and the local copies of files to be added in its own ScratchDir, so everything disappears
 * with it. The constructor must format the image before the other methods can edit it; these
 * return the object so that calls can be chained.
 */
#include "support/fat_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tabry::test {

namespace fs = std::filesystem;

// Waits for the program and returns its exit code, or -1 when it could not be started or was ended
// by a signal. argv must not be empty, since its first entry names the program.
int RunProgram(const std::vector<std::string>& argv, const std::string& output) {
    // mtools would otherwise refuse images whose geometry it does not recognise.
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    std::vector<char*> args;
    // The spawn call wants non-const pointers. They point into argv's own strings, which outlive
    // the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array has to end with a null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input keeps a tool that asks a question from waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // Done before rc is tested, so the actions are released on a failed start as well.
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    // The exit code is only meaningful after a normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool FatToolsAvailable() {
    // Worked out once per process; a later change of PATH is not noticed.
    static const bool available = [] {
        for (const char* tool : {"mkfs.fat", "mmd", "mcopy", "mattrib", "mlabel", "mdir", "mdel"}) {
            bool found = false;
            std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
            std::string dir;
            while (std::getline(path, dir, ':')) {
                if (::access((dir + "/" + tool).c_str(), X_OK) == 0) found = true;
            }
            // mkfs.fat lives in /sbin, which a user's PATH may lack.
            if (!found && ::access((std::string("/usr/sbin/") + tool).c_str(), X_OK) == 0)
                found = true;
            // One missing tool is enough to say no, because the fixtures need the whole set.
            if (!found) return false;
        }
        return true;
    }();
    return available;
}

ScratchDir::ScratchDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer; path_ is copied
    // afterwards.
    std::string templ = (fs::temp_directory_path() / "tabry-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

ScratchDir::~ScratchDir() {
    // Errors go to ec rather than being thrown, as an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    // Read-only folders made by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Links are skipped because the change would reach their target, possibly outside this
        // folder. Rights are added before the iterator steps on, so a locked folder can then be
        // entered.
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

// Creates missing parent folders. The path must be relative: joining an absolute one would replace
// path_ altogether.
std::string ScratchDir::Write(std::string_view relative, std::string_view content) const {
    const fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAt(const std::string& path, std::uint64_t offset, std::string_view bytes) {
    // Opening for both reading and writing keeps the existing bytes; output mode alone would empty
    // the file first.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
std::string Target(std::string_view path) {
    // "::" is how mtools names the image given with -i, so "A/B" becomes "::/A/B".
    return "::/" + std::string(path);
}
std::string MkfsFat() {
    return ::access("/usr/sbin/mkfs.fat", X_OK) == 0 ? "/usr/sbin/mkfs.fat" : "mkfs.fat";
}
}  // namespace

FatImage::FatImage(int kilobytes, const std::vector<std::string>& mkfsOptions) {
    image_ = scratch_.Path() + "/disk.img";
    // -C makes mkfs.fat create the file itself; the size then follows the file name, in blocks of
    // 1024 bytes.
    std::vector<std::string> argv{MkfsFat(), "-C"};
    argv.insert(argv.end(), mkfsOptions.begin(), mkfsOptions.end());
    argv.push_back(image_);
    argv.push_back(std::to_string(kilobytes));
    Tool(argv);
}

void FatImage::Tool(std::vector<std::string> argv) {
    if (RunProgram(argv) != 0) {
        std::string line;
        for (const auto& a : argv) line += a + " ";
        // The message holds the whole command line, since the tool's own error output is
        // discarded.
        throw std::runtime_error("fixture tool failed: " + line);
    }
}

FatImage& FatImage::Label(std::string_view label) {
    Tool({"mlabel", "-i", image_, "::" + std::string(label)});
    return *this;
}

FatImage& FatImage::Dir(std::string_view path) {
    Tool({"mmd", "-i", image_, Target(path)});
    return *this;
}

FatImage& FatImage::File(std::string_view path, std::string_view content) {
    // The counter gives each staged file its own name; the name inside the image comes from path
    // alone.
    const std::string local = scratch_.Write("staged/" + std::to_string(staged_++), content);
    Tool({"mcopy", "-i", image_, local, Target(path)});
    return *this;
}

FatImage& FatImage::Files(std::string_view dir,
                          const std::vector<std::pair<std::string, std::string>>& files) {
    // A fresh folder per batch lets the files keep their real names, which mcopy reuses in the
    // image, without clashing with earlier batches.
    const std::string batch = "batch" + std::to_string(staged_++) + "/";
    std::vector<std::string> argv{"mcopy", "-i", image_};
    for (const auto& [name, content] : files) argv.push_back(scratch_.Write(batch + name, content));
    // The closing slash marks the target as a folder: "SUB" gives "::/SUB/", and an empty dir
    // means the root.
    argv.push_back(dir.empty() ? "::/" : Target(dir) + "/");
    Tool(argv);
    return *this;
}

FatImage& FatImage::Attrib(std::string_view path, std::string_view flags) {
    Tool({"mattrib", "-i", image_, std::string(flags), Target(path)});
    return *this;
}

FatImage& FatImage::Delete(std::string_view path) {
    Tool({"mdel", "-i", image_, Target(path)});
    return *this;
}

}  // namespace tabry::test
