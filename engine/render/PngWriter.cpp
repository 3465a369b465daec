/*
 * Encodes the pixels to PNG in memory, then writes the finished bytes with POSIX calls, so a
 * failed encoding never touches the file. Failures come back as false or an empty vector, with the
 * reason in the caller's string. The stb macro puts that library's function bodies into this
 * translation unit.
 */
#include "engine/render/PngWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace rc {

namespace {

// Called by stb with encoded bytes; context is the vector Encode passed along.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string Failed(const std::string& what, const std::filesystem::path& file) {
    return "cannot " + what + " " + file.string() + ": " + std::strerror(errno);
}

} // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba, std::string& error) {
    std::vector<uint8_t> png;
    // stb takes the row stride as an int.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the picture has no pixels or the wrong size";
        return png;
    }
    // The vector is cleared on failure because Write takes an empty result as the sign of an
    // error.
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
        error = "the picture cannot be encoded as PNG";
        png.clear();
    }
    return png;
}

bool PngWriter::WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error) {
    const std::string name = file.string();
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Failed("open", file);
        return false;
    }
    struct stat st {};
    // Only a regular file is flushed and removed on failure: fsync fails on a pipe or many
    // devices, and unlink would delete the device's name.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    auto fail = [&](const char* what) {
        // The message comes first because close and unlink can overwrite errno.
        error = Failed(what, file);
        ::close(fd);
        // Leave no empty or cut-off picture behind; a device such as /dev/full is left alone.
        if (regular) ::unlink(name.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno; without this the message would show a stale
            // reason.
            if (n == 0) errno = EIO;
            return fail("write");
        }
        // write may take only part of the bytes; the next round goes on from here.
        done += static_cast<size_t>(n);
    }
    // Delayed allocation can turn a full disk into an error only here.
    if (regular && ::fsync(fd) != 0) return fail("flush");
    // Not handled through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = Failed("close", file);
        if (regular) ::unlink(name.c_str());
        return false;
    }
    return true;
}

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba, std::string& error) {
    std::vector<uint8_t> png = Encode(width, height, rgba, error);
    if (png.empty()) {
        error = "cannot save " + file.string() + ": " + error;
        return false;
    }
    return WriteFile(file, png, error);
}

} // namespace rc
