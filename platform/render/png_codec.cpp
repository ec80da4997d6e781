/*
 * Reads and writes PNG files through libspng, with textures as 8-bit RGBA. Decoding goes from
 * cheap checks to costly ones: signature, limits, header, decoded size, and just then the pixel
 * memory. The file functions wrap DecodePng and EncodePng and put the path in front of the error
 * text. Failures are reported as text, not thrown by this code: a result without a texture, an
 * empty byte vector, false, or a non-empty string from the async save.
 */
#include "platform/render/png_codec.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <spng.h>

#include "platform/core/log.h"
#include "platform/store/atomic_file.h"

namespace ts {

namespace {

// Lets the many early returns below free the libspng context without a call of their own.
struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

std::string SpngError(const char* what, int code) {
    return std::string(what) + ": " + spng_strerror(code);
}

}  // namespace

PngResult DecodePng(std::span<const uint8_t> bytes, const PngLimits& limits) {
    PngResult result;
    if (bytes.empty()) {
        result.error = "the file is empty";
        return result;
    }
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first so that memcmp does not read past a file shorter than the
    // signature.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        result.error = "not a PNG file";
        return result;
    }
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        result.error = "out of memory";
        return result;
    }
    // The limits have to be in place before the header is read, since libspng checks against them
    // there. Each call runs just if the ones before it succeeded, so err keeps the first failure.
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
        // These codes mean the picture broke the limits set above, so the message can name the
        // largest size allowed.
        if (err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT)
            result.error = "the picture is larger than " + std::to_string(limits.maxWidth) + " x " +
                           std::to_string(limits.maxHeight) + " pixels";
        else
            result.error = SpngError("bad PNG header", err);
        return result;
    }
    size_t size = 0;
    err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    // The buffer below is sized by the texture, so libspng's figure must agree with four bytes a
    // pixel: 1024 x 512 needs 2,097,152. The cast to size_t comes first so the product is not
    // worked out in 32 bits.
    if (err || size != static_cast<size_t>(ihdr.width) * ihdr.height * 4) {
        result.error = err ? SpngError("cannot size the picture", err) : "unexpected decoded size";
        return result;
    }
    // Checked before the texture is made, so a small file that unpacks to a huge picture is
    // refused without taking the memory.
    if (size > limits.maxDecodedBytes) {
        result.error = Str("the picture (", ihdr.width, " x ", ihdr.height, ") needs more memory than is left for it");
        return result;
    }
    Texture texture(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    std::span<uint8_t> out = texture.MutablePixels();
    // Decodes straight into the texture's own pixels, with no second buffer. SPNG_DECODE_TRNS
    // turns a tRNS chunk into alpha; without it, pictures that mark transparency that way would
    // come out opaque.
    err = spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (err) {
        // A picture that fails partway is dropped with the local texture, so callers don't get
        // half of one.
        result.error = SpngError(err == SPNG_EOF ? "the file is truncated" : "the picture is damaged", err);
        return result;
    }
    result.texture = std::move(texture);
    return result;
}

std::vector<uint8_t> EncodePng(const Texture& texture, std::string* error) {
    auto fail = [error](std::string text) {
        // Callers may pass null when they don't want the reason.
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
    // Makes libspng gather the output in memory of its own, which spng_get_png_buffer hands over
    // below.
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
    // The buffer now belongs to this function and comes from malloc, so it is released with free
    // once its bytes are copied, and on the failure path too.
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
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, max_bytes, &why);
    if (!bytes) {
        result.error = path.string() + ": " + why;
        return result;
    }
    result = DecodePng(*bytes, limits);
    if (!result) result.error = path.string() + ": " + result.error;
    return result;
}

bool SavePngFileAtomic(const std::filesystem::path& path, const Texture& texture, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    std::string why;
    std::vector<uint8_t> bytes = EncodePng(texture, &why);
    // An empty vector is how EncodePng reports failure. Encoding ends before the path is touched,
    // so a picture that can't be encoded leaves an existing file as it was.
    if (bytes.empty()) return fail(why);
    if (!WriteFileAtomic(path, bytes, &why)) return fail(why);
    return true;
}

std::future<std::string> SavePngFileAtomicAsync(std::filesystem::path path,
                                                std::shared_ptr<const Texture> texture) {
    // The task owns its path and a share of the texture, so the caller may let go of both. The
    // pixels are shared, not copied, so they must not change until the future is ready. Dropping
    // the future waits for the save to end, as its destructor blocks.
    return std::async(std::launch::async, [path = std::move(path), texture = std::move(texture)] {
        std::string error;
        if (!texture) return std::string("no picture to save");
        // An empty string means success here, so a failure that gave no reason gets one.
        if (!SavePngFileAtomic(path, *texture, &error) && error.empty()) error = path.string() + ": not written";
        return error;
    });
}

int RemoveAbandonedTempFiles(const std::filesystem::path& folder) {
    return RemoveUnfinishedFiles(folder, ".png");
}

}  // namespace ts
