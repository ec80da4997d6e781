#include "platform/render/png_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <spng.h>

#include "platform/core/log.h"

namespace ts {

namespace {

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

std::string SpngError(const char* what, int code) {
    return std::string(what) + ": " + spng_strerror(code);
}

std::string ErrnoText(int code) {
    return std::strerror(code);
}

// Closes a file descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

PngResult DecodePng(std::span<const uint8_t> bytes, const PngLimits& limits) {
    PngResult result;
    if (bytes.empty()) {
        result.error = "the file is empty";
        return result;
    }
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        result.error = "not a PNG file";
        return result;
    }
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        result.error = "out of memory";
        return result;
    }
    int err = spng_set_image_limits(ctx.get(), limits.maxWidth, limits.maxHeight);
    if (!err) err = spng_set_chunk_limits(ctx.get(), limits.chunkSizeLimit, limits.chunkCacheLimit);
    if (!err) err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    if (err) {
        result.error = SpngError("cannot read the PNG", err);
        return result;
    }
    spng_ihdr ihdr{};
    err = spng_get_ihdr(ctx.get(), &ihdr);
    if (err) {
        if (err == SPNG_EWIDTH || err == SPNG_EHEIGHT) {
            // libspng says the same for zero and for more than PNG allows; both are no picture.
            result.error = Str("the picture's ", err == SPNG_EWIDTH ? "width" : "height",
                               " is zero or impossible");
            return result;
        }
        if (err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT)
            result.error = "the picture is larger than " + std::to_string(limits.maxWidth) + " x " +
                           std::to_string(limits.maxHeight) + " pixels";
        else
            result.error = SpngError("bad PNG header", err);
        return result;
    }
    size_t size = 0;
    err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (err || size != static_cast<size_t>(ihdr.width) * ihdr.height * 4) {
        result.error = err ? SpngError("cannot size the picture", err) : "unexpected decoded size";
        return result;
    }
    if (size > limits.maxDecodedBytes) {
        result.error = Str("the picture (", ihdr.width, " x ", ihdr.height, ") needs more memory than is left for it");
        return result;
    }
    Texture texture(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    std::span<uint8_t> out = texture.MutablePixels();
    err = spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (err) {
        result.error = SpngError(err == SPNG_EOF ? "the file is truncated" : "the picture is damaged", err);
        return result;
    }
    result.texture = std::move(texture);
    return result;
}

std::vector<uint8_t> EncodePng(const Texture& texture, std::string* error) {
    auto fail = [error](std::string text) {
        if (error) *error = std::move(text);
        return std::vector<uint8_t>{};
    };
    if (texture.empty()) return fail("the picture is empty");
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return fail("out of memory");
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(texture.width());
    ihdr.height = static_cast<uint32_t>(texture.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Liveries are large flat colours: unfiltered rows at zlib's fastest level come out within a
    // tenth of the default's size at a sixth of its time (the default tries every filter per row).
    if (!err) err = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    if (!err) err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (!err) err = spng_set_ihdr(ctx.get(), &ihdr);
    auto pixels = texture.pixels();
    if (!err)
        err = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err) return fail(SpngError("cannot encode the PNG", err));
    size_t len = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buffer || err) {
        std::free(buffer);
        return fail(SpngError("cannot encode the PNG", err));
    }
    std::vector<uint8_t> out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + len);
    std::free(buffer);
    return out;
}

PngResult LoadPngFile(const std::filesystem::path& path, size_t max_bytes, const PngLimits& limits) {
    PngResult result;
    auto fail = [&](std::string why) {
        result.error = path.string() + ": " + why;
        return result;
    };
    // Non-blocking so a pipe or device under that name cannot hang the game.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return fail(ErrnoText(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return fail(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<uint64_t>(st.st_size) > max_bytes)
        return fail("the file is larger than " + std::to_string(max_bytes) + " bytes");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ErrnoText(errno));
        if (n == 0) break;  // shrank while reading: decode what is there, it will say truncated
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    result = DecodePng(bytes, limits);
    if (!result) result.error = path.string() + ": " + result.error;
    return result;
}

bool SavePngFileAtomic(const std::filesystem::path& path, const Texture& texture, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    std::string encode_error;
    std::vector<uint8_t> bytes = EncodePng(texture, &encode_error);
    if (bytes.empty()) return fail(encode_error);

    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Hidden, in the same folder (so the rename stays on one file system), unique per save.
    std::string temp_name = path.filename().string();
    temp_name.insert(temp_name.begin(), '.');
    temp_name.append(".XXXXXX");
    std::string temp = (folder / temp_name).string();
    Fd file{::mkstemp(temp.data())};
    if (file.fd < 0) return fail("cannot create a temporary file: " + ErrnoText(errno));
    auto abandon = [&](std::string why) {
        ::unlink(temp.c_str());
        return fail(std::move(why));
    };
    if (!WriteAll(file.fd, bytes.data(), bytes.size())) return abandon("cannot write: " + ErrnoText(errno));
    if (::fsync(file.fd) != 0) return abandon("cannot flush to disk: " + ErrnoText(errno));
    if (::close(file.Release()) != 0) return abandon("cannot close: " + ErrnoText(errno));
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("cannot replace the file: " + ErrnoText(errno));
    // The rename itself lives in the folder: flush it too so it survives a power cut.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

std::future<std::string> SavePngFileAtomicAsync(std::filesystem::path path,
                                                std::shared_ptr<const Texture> texture) {
    return std::async(std::launch::async, [path = std::move(path), texture = std::move(texture)] {
        std::string error;
        if (!texture) return std::string("no picture to save");
        if (!SavePngFileAtomic(path, *texture, &error) && error.empty()) error = path.string() + ": not written";
        return error;
    });
}

int RemoveAbandonedTempFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // ".<name>.png.XXXXXX", as SavePngFileAtomic makes them.
        constexpr size_t kTail = 7;  // ".XXXXXX"
        if (name.size() < 1 + 4 + kTail || name[0] != '.' || name[name.size() - kTail] != '.' ||
            name.compare(name.size() - kTail - 4, 4, ".png") != 0)
            continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    if (removed > 0) Log::Info(Str("removed ", removed, " unfinished picture file(s) from ", folder.string()));
    return removed;
}

}  // namespace ts
