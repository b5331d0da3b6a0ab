/*
 * Seals one value into a self-contained record and opens it again. A record is the magic, a random
 * nonce, the authentication tag and the encrypted text, which holds the key name, a zero byte and
 * the value. Open checks size and magic first, then authenticates, and only then compares the
 * name, so each status tells how far a record got.
 */
#include "platform/services/StoreRecord.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "platform/services/Sodium.h"
#include "platform/services/StoreKey.h"

namespace sf::store_record {
namespace {
constexpr size_t kHeader = kMagic.size() + crypto_secretbox_NONCEBYTES;
}

std::string Seal(const StoreKey& key, std::string_view keyName, std::string_view value) {
    EnsureSodium();
    // Name "abc" with value "hi" takes 3 + 1 + 2 = 6 bytes. The name must hold no zero byte, since
    // Open splits at the first one; the value may.
    std::vector<unsigned char> plain(keyName.size() + 1 + value.size());
    std::memcpy(plain.data(), keyName.data(), keyName.size());
    plain[keyName.size()] = 0;
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!value.empty())
        std::memcpy(plain.data() + keyName.size() + 1, value.data(), value.size());

    std::string record(kHeader + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(record.data());
    std::memcpy(out, kMagic.data(), kMagic.size());
    unsigned char* nonce = out + kMagic.size();
    // Each record needs a fresh nonce, as using one twice under the same key breaks the
    // encryption. Sealing the same value twice therefore gives different bytes.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + kHeader, plain.data(), plain.size(), nonce, key.data());
    sodium_memzero(plain.data(), plain.size());
    return record;
}

Opened Open(const StoreKey& key, std::string_view keyName, std::string_view record) {
    EnsureSodium();
    Opened opened;
    // Tested before the buffer for the decrypted text is allocated, so an oversized record costs
    // no memory here.
    if (record.size() > kMaxRecordBytes) {
        opened.status = Opened::Status::TooLarge;
        return opened;
    }
    // A record cut inside its header still starts with (a part of) the magic.
    const size_t magicPart = std::min(record.size(), kMagic.size());
    // Only the bytes present are compared, so an empty record, or one cut inside the magic, passes
    // here and is reported as truncated below.
    if (record.substr(0, magicPart) != kMagic.substr(0, magicPart)) {
        opened.status = Opened::Status::NotARecord;
        return opened;
    }
    // The extra 1 is the separator, which even an empty name and value have. This bound also keeps
    // the unsigned subtractions below from wrapping.
    if (record.size() < kHeader + crypto_secretbox_MACBYTES + 1) {
        opened.status = Opened::Status::Truncated;
        return opened;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(record.data());
    const size_t boxSize = record.size() - kHeader;
    std::vector<unsigned char> plain(boxSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plain.data(), in + kHeader, boxSize, in + kMagic.size(),
                                   key.data()) != 0) {
        opened.status = Opened::Status::FailedAuthentication;
        return opened;
    }
    const std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    const size_t split = text.find('\0');
    // The record is authentic but was sealed under another name, as when one record file is copied
    // over another. The name inside the box is what reveals it.
    if (split == std::string_view::npos || text.substr(0, split) != keyName) {
        opened.status = Opened::Status::OtherKey;
    } else {
        opened.status = Opened::Status::Ok;
        // With an empty value the separator is the last byte, and substr at the very end gives an
        // empty view.
        opened.value.assign(text.substr(split + 1));
    }
    // Clears the working copy only; the value returned in `opened` is left to the caller.
    sodium_memzero(plain.data(), plain.size());
    return opened;
}

std::string_view Describe(Opened::Status status) {
    switch (status) {
        case Opened::Status::Ok:
            return "ok";
        case Opened::Status::Truncated:
            return "truncated";
        case Opened::Status::NotARecord:
            return "not a store record";
        case Opened::Status::TooLarge:
            return "too large";
        case Opened::Status::FailedAuthentication:
            return "failed authentication (changed, damaged or sealed with another key)";
        case Opened::Status::OtherKey:
            return "holds the value of another key";
    }
    // Reached only by a status outside the listed ones, as each case above returns.
    return "unreadable";
}

}  // namespace sf::store_record
