/*
 * Simulates the evaluation board behind the library interface, with a 256-byte register array and
 * two heater levels as its state. A firmware file is first checked as Intel HEX, and by default
 * requests fail until one has passed. Each request is then counted, the measurement model is
 * stepped to the clock's time, failure settings are applied, and only a request that survives them
 * reaches the handler that touches registers or heaters. Failed requests are traced too. Options
 * come from the caller or from environment variables, where an unusable value leaves the default
 * in place.
 */
#include "board.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "chip_model.h"
#include "platform/convert.h"

namespace sim {

namespace {

constexpr uint16_t kRegisterRequest = 0xDE;
constexpr uint16_t kBoardReadyRequest = 0xDF;
constexpr uint16_t kHeaterReadRequest = 0xDA;
constexpr uint16_t kHeaterSetRequest = 0xDB;
constexpr int kDeviceIdRegister = 0x3D;
// As either argument of a heater request, this leaves that heater as it is. It lies outside the
// 0..100 range a request can set.
constexpr int kHeaterUnchanged = 255;
// The board's controller takes a few kilobytes of code; anything this large is not its firmware.
constexpr std::streamoff kMaxFirmwareBytes = 1 << 20;

// Narrows a half-open range [b, e) from both ends; text of only spaces gives an empty string. The
// casts are needed because isspace is undefined for negative char values.
std::string Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b])) != 0) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])) != 0) --e;
  return std::string(text.substr(b, e - b));
}

// A whole number in decimal or with a 0x prefix (no octal: "010" is ten), within the range.
std::optional<long> ParseWhole(const char* text, long min, long max) {
  if (text == nullptr) return std::nullopt;
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  const bool negative = t[0] == '-';
  // The sign is taken off before the prefix is looked for, so "-0x10" parses as -16.
  std::string digits = t.substr(t[0] == '-' || t[0] == '+' ? 1 : 0);
  int base = 10;
  // Requires a digit after the prefix: a bare "0x" stays decimal and is then rejected for its 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits = digits.substr(2);
  }
  // from_chars would accept a minus sign of its own, so without this check "--5" would pass as 5.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [base](char ch) {
        return base == 16 ? std::isxdigit(static_cast<unsigned char>(ch)) != 0
                          : std::isdigit(static_cast<unsigned char>(ch)) != 0;
      }))
    return std::nullopt;
  long long magnitude = 0;
  const char* end = digits.data() + digits.size();
  const std::from_chars_result r = std::from_chars(digits.data(), end, magnitude, base);
  // A number too large for long long ends here as a range error instead of wrapping.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  const long long v = negative ? -magnitude : magnitude;
  if (v < min || v > max) return std::nullopt;
  return static_cast<long>(v);
}

// An unknown word gives no value rather than false, so the caller can tell a typing error from a
// deliberate "off".
std::optional<bool> ParseFlag(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string t = platform::UpperCase(Trim(text));
  if (t == "1" || t == "TRUE" || t == "YES" || t == "ON") return true;
  if (t == "0" || t == "FALSE" || t == "NO" || t == "OFF") return false;
  return std::nullopt;
}

std::optional<std::string> ParseChip(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string t = platform::UpperCase(Trim(text));
  if (t == "QMT4471" || t == "4471") return std::string("QMT4471");
  if (t == "QMT4472" || t == "4472") return std::string("QMT4472");
  return std::nullopt;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// A result of 0 with an empty text means the file passed; otherwise the text says what failed.
struct FirmwareCheck {
  int16_t result = 0;
  std::string error;
};

// The firmware file is Intel HEX: ":" then byte count, address, record type, data and a
// checksum that makes all bytes of the record sum to 0. It must hold data and end with an
// end-of-file record; what follows that record is not read.
FirmwareCheck CheckFirmware(const char* path) {
  if (path == nullptr || *path == '\0') return {kFirmwareMissing, "no path"};
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing; directories are
  // turned down here as well.
  if (!std::filesystem::is_regular_file(path, ec)) return {kFirmwareMissing, "no such file"};
  // Opened at the end so that tellg gives the size before anything is read.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {kFirmwareMissing, "cannot open the file"};
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxFirmwareBytes) return {kFirmwareMalformed, "file too large"};
  file.seekg(0);
  std::string line;
  int line_number = 0;
  int data_records = 0;
  while (std::getline(file, line)) {
    ++line_number;
    const std::string where = " in line " + std::to_string(line_number);
    // Binary mode leaves the '\r' of CRLF line ends in place, which would upset the length test
    // below.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (line.empty()) continue;
    if (line[0] != ':') return {kFirmwareMalformed, "record without ':'" + where};
    // A colon plus digit pairs makes an odd length. The shortest record has five bytes (count, two
    // of address, type, checksum), so 11 characters, as in ":00000001FF". The odd length also
    // keeps line[i + 1] in range below.
    if (line.size() % 2 == 0 || line.size() < 11) return {kFirmwareMalformed, "record too short" + where};
    std::vector<int> bytes;
    for (size_t i = 1; i < line.size(); i += 2) {
      const int hi = HexDigit(line[i]);
      const int lo = HexDigit(line[i + 1]);
      if (hi < 0 || lo < 0) return {kFirmwareMalformed, "not a hexadecimal digit" + where};
      bytes.push_back(hi * 16 + lo);
    }
    const int count = bytes[0];
    // The count covers the data alone; the other five bytes are the count itself, the address, the
    // type and the checksum.
    if (bytes.size() != static_cast<size_t>(count) + 5)
      return {kFirmwareMalformed, "byte count does not match the record" + where};
    int sum = 0;
    for (int b : bytes) sum += b;
    // For ":00000001FF" the bytes sum to 0x100, whose low byte is 0, so the record passes.
    if ((sum & 0xFF) != 0) return {kFirmwareChecksum, "checksum mismatch" + where};
    switch (bytes[3]) {
      case 0x00:
        ++data_records;
        break;
      case 0x01:
        if (count != 0) return {kFirmwareMalformed, "end-of-file record with data" + where};
        // Tested only at the end record, so address or start records alone do not make a file
        // complete.
        if (data_records == 0) return {kFirmwareIncomplete, "no data records"};
        return {0, ""};
      case 0x02:
      case 0x04:
        if (count != 2) return {kFirmwareMalformed, "address record of the wrong length" + where};
        break;
      case 0x03:
      case 0x05:
        if (count != 4) return {kFirmwareMalformed, "start record of the wrong length" + where};
        break;
      default:
        return {kFirmwareMalformed, "unknown record type" + where};
    }
  }
  // Reached when the lines run out first, which includes an empty file.
  return {kFirmwareIncomplete, "no end-of-file record"};
}

}  // namespace

BoardOptions BoardOptions::FromEnvironment() {
  return FromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

BoardOptions BoardOptions::FromEnvironment(const std::function<const char*(const char*)>& lookup) {
  BoardOptions o;
  // Only the trace file records what a run did; memory would grow with every request.
  o.keep_trace = false;
  // Each setting is assigned only when its text parses, so the defaults of BoardOptions survive
  // unset and bad variables alike.
  if (auto v = ParseChip(lookup("QMT_SIM_CHIP"))) o.chip = *v;
  if (auto v = ParseWhole(lookup("QMT_SIM_ADDRESS"), 0, 0x7F)) o.device_address = static_cast<int>(*v);
  if (auto v = ParseFlag(lookup("QMT_SIM_FIRMWARE_FAIL"))) o.firmware_fails = *v;
  if (auto v = ParseFlag(lookup("QMT_SIM_NEVER_READY"))) o.never_ready = *v;
  if (auto v = ParseWhole(lookup("QMT_SIM_FAIL_AFTER"), 0, 2147483647L)) o.fail_after = *v;
  if (auto v = ParseWhole(lookup("QMT_SIM_TRANSFERS_FAIL_AFTER"), 0, 2147483647L))
    o.transfers_fail_after = *v;
  // Trimming serves only to detect a blank value; the path is stored with its spaces as given.
  if (const char* v = lookup("QMT_SIM_CHIP_LOST_FILE"); v != nullptr && !Trim(v).empty()) o.chip_lost_file = v;
  if (auto v = ParseWhole(lookup("QMT_SIM_DEVICE_ID"), 0, 0xFF)) o.device_id = static_cast<int>(*v);
  if (const char* v = lookup("QMT_SIM_TRACE"); v != nullptr && !Trim(v).empty()) o.trace_path = v;
  // The variable asks for a static board, so the flag is inverted.
  if (auto v = ParseFlag(lookup("QMT_SIM_STATIC"))) o.live = !*v;
  return o;
}

std::string TraceLine(const Request& r) {
  char head[96];
  // The casts show negative arguments as 32-bit patterns: -1 prints as 0xFFFFFFFF.
  std::snprintf(head, sizeof head, "%02X value=0x%X index=0x%X dir=%u len=%u", r.request,
                static_cast<uint32_t>(r.value), static_cast<uint32_t>(r.index), r.direction, r.length);
  std::string line = head;
  if (!r.data.empty()) {
    line += " ->";
    for (uint8_t b : r.data) {
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02X", b);
      line += byte;
    }
  }
  line += " status=" + std::to_string(r.status);
  return line;
}

bool Board::ChipHasRegister(bool qmt4471, int a) {
  if (a < 0 || a > 0x51) return false;
  // Gaps in the address map that hold for both chips.
  if (a == 0x14 || a == 0x15 || (a >= 0x1B && a <= 0x21) || (a >= 0x46 && a <= 0x49)) return false;
  // The QMT4471 has no Remote2 channel and no Fan2.
  if (qmt4471 && (a == 0x11 || a == 0x12 || a == 0x13 || a == 0x18 || a == 0x44 || a == 0x45 ||
                  a == 0x4C || a == 0x4D))
    return false;
  return true;
}

bool Board::IsReadOnlyRegister(int a) { return (a >= 0x3D && a <= 0x45) || (a >= 0x4A && a <= 0x51); }

// The chip test reads options_, not the parameter, which has been moved from by then. This relies
// on options_ being declared before is_qmt4471_.
Board::Board(BoardOptions options, platform::Clock* clock)
    : options_(std::move(options)), is_qmt4471_(options_.chip == "QMT4471"), clock_(clock) {
  // own_clock_ owns the fallback; a clock passed in stays the caller's and must outlive the board.
  if (clock_ == nullptr) {
    own_clock_ = std::make_unique<platform::SteadyClock>();
    clock_ = own_clock_.get();
  }
  registers_ = ChipModel::PowerOn(is_qmt4471_);
  // Replaces the power-on ID directly, since the write path of a live board refuses this register.
  if (options_.device_id) registers_[kDeviceIdRegister] = static_cast<uint8_t>(*options_.device_id);
  model_ = std::make_unique<ChipModel>(is_qmt4471_, clock_->Now());
  // The chip has converted once by the time anyone asks.
  if (options_.live) model_->Convert(registers_);
  if (!options_.trace_path.empty()) {
    // Append mode keeps the lines of earlier runs. If the open fails, the board still works,
    // without a trace file.
    trace_file_ = std::fopen(options_.trace_path.c_str(), "a");
    if (trace_file_ == nullptr)
      std::fprintf(stderr, "simulated board: cannot append to %s\n", options_.trace_path.c_str());
  }
}

Board::~Board() {
  if (trace_file_ != nullptr) std::fclose(trace_file_);
}

void Board::TraceText(const std::string& line) {
  if (trace_file_ == nullptr) return;
  std::fputs(line.c_str(), trace_file_);
  std::fputc('\n', trace_file_);
  // Flushed per line so that the file is current while the program runs and keeps its lines if the
  // process dies.
  std::fflush(trace_file_);
}

void Board::Trace(const Request& r) {
  if (options_.keep_trace) trace_.push_back(r);
  if (trace_file_ != nullptr) TraceText(TraceLine(r));
}

void Board::Advance() {
  // On a static board nothing is stepped, so registers change only when written.
  if (options_.live) model_->AdvanceTo(clock_->Now(), registers_, heaters_);
}

uint8_t Board::ChipRead(int32_t address) const {
  if (address < 0 || address > 0xFF) return 0;
  // A static board skips the address map and returns whatever is stored at any of the 256
  // addresses.
  if (options_.live && !ChipHasRegister(is_qmt4471_, address)) return 0;
  return registers_[static_cast<size_t>(address)];
}

void Board::ChipWrite(int address, uint8_t value) {
  // Plain storage unless live; a live chip keeps its own registers and has no others.
  if (options_.live && (!ChipHasRegister(is_qmt4471_, address) || IsReadOnlyRegister(address))) return;
  registers_[static_cast<size_t>(address)] = value;
}

bool Board::ChipLost() {
  // Worked out afresh on each call and not latched. The current request is already counted, so
  // with a limit of 3 the fourth request is the first to fail.
  if (options_.transfers_fail_after >= 0 && requests_ > options_.transfers_fail_after) return true;
  // Once gone, the chip stays gone even if the file is removed again.
  if (!chip_lost_ && !options_.chip_lost_file.empty()) {
    std::error_code ec;
    chip_lost_ = std::filesystem::exists(options_.chip_lost_file, ec);
  }
  return chip_lost_;
}

// The order matters: the hook runs first and may change options this same request then sees, and
// counting comes before the limits are compared, so a fail_after of 0 fails even the first
// request.
int16_t Board::VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                               uint16_t length, uint8_t* buffer) {
  if (on_call) on_call(request);
  Request r{request, value, index, direction, length, {}, kStatusOk};
  ++requests_;
  // Brings the measurements up to date before a read can fetch them; failing requests advance the
  // model too.
  Advance();
  // The ready request is exempt, so the board can seem healthy while its chip is gone. It still
  // counts towards the limits.
  const bool chip_lost = request != kBoardReadyRequest && ChipLost();
  const bool failing = (options_.fail_after >= 0 && requests_ > options_.fail_after) || chip_lost ||
                       (options_.require_firmware && !firmware_loaded_);
  // A failing request skips the handler, leaving the buffer, registers and heaters untouched.
  r.status = failing ? kStatusNoAnswer : Handle(r, buffer);
  Trace(r);
  return r.status;
}

int16_t Board::Handle(Request& r, uint8_t* buffer) {
  // Data moves to the host only into a buffer that is there.
  auto send = [&](const uint8_t* bytes, size_t count) -> int16_t {
    // A caller asking for more than there is gets only the available bytes and the rest of its
    // buffer is not written; a length of 0 succeeds even without a buffer.
    const size_t n = std::min<size_t>(count, r.length);
    if (n > 0 && buffer == nullptr) return kStatusStall;
    std::copy(bytes, bytes + n, buffer);
    // The copy serves only the trace, so it is skipped when no trace is kept.
    if (options_.keep_trace || trace_file_ != nullptr) r.data.assign(bytes, bytes + n);
    return kStatusOk;
  };
  switch (r.request) {
    case kRegisterRequest: {
      // A wrong device address is not an error: reads return 0 and writes are dropped, both with
      // kStatusOk. A search for the chip has to judge by the data.
      const bool addressed = r.value == options_.device_address;
      if (r.direction == 1) {
        const uint8_t v = addressed ? ChipRead(r.index) : 0;
        return send(&v, 1);
      }
      if (r.direction != 0) return kStatusStall;
      // Bits 0..7 name the register, bits 8..15 carry the value; the rest is not looked at.
      const auto bits = static_cast<uint32_t>(r.index);
      // An index of 0x410B stores 0x41 in register 0x0B.
      if (addressed) ChipWrite(static_cast<int>(bits & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF));
      return kStatusOk;
    }
    case kBoardReadyRequest:
      return options_.never_ready ? kStatusNoAnswer : kStatusOk;
    case kHeaterReadRequest: {
      if (r.direction != 1) return kStatusStall;
      const uint8_t bytes[3] = {static_cast<uint8_t>(heaters_[0]), static_cast<uint8_t>(heaters_[1]), 0};
      return send(bytes, 3);
    }
    case kHeaterSetRequest: {
      if (r.direction != 0) return kStatusStall;
      // The value argument is for heater 0 and the index for heater 1. Asking for 150 and 255 sets
      // heater 0 to 100 and leaves heater 1 alone.
      const int32_t asked[2] = {r.value, r.index};
      for (size_t h = 0; h < 2; ++h)
        if (asked[h] != kHeaterUnchanged) heaters_[h] = std::clamp(asked[h], 0, 100);
      return kStatusOk;
    }
    default:
      return kStatusStall;
  }
}

int16_t Board::LoadFirmWare(const char* path) {
  if (on_call) on_call(0);
  const std::string shown = path != nullptr ? path : "";
  // Recorded before the check, so failed attempts are listed too, a null path as an empty string.
  firmware_loads_.push_back(shown);
  FirmwareCheck check = CheckFirmware(path);
  // The refusal applies only to a file that passed; a bad file keeps its own, more exact error.
  if (check.result == 0 && options_.firmware_fails) check = {kFirmwareRefused, "the board refused the firmware"};
  // A failed reload also clears an earlier success, so requests go unanswered again while firmware
  // is required.
  firmware_loaded_ = check.result == 0;
  firmware_error_ = check.error;
  std::string line = "LoadFirmWare path=" + shown + " result=" + std::to_string(check.result);
  if (!check.error.empty()) line += " error=\"" + check.error + "\"";
  TraceText(line);
  return check.result;
}

uint8_t Board::Register(int address) const {
  return address >= 0 && address <= 0xFF ? registers_[static_cast<size_t>(address)] : 0;
}

void Board::SetRegister(int address, uint8_t value) {
  // Ignores the chip's map and read-only rules, so a test can plant measurements; on a live board
  // the model may overwrite them later.
  if (address >= 0 && address <= 0xFF) registers_[static_cast<size_t>(address)] = value;
}

int Board::Heater(int index) const {
  return index == 0 || index == 1 ? heaters_[static_cast<size_t>(index)] : 0;
}

void Board::SetHeater(int index, int percent) {
  // Allows up to 255, beyond the 100 a request can set, yet still fits the single byte a heater
  // read returns.
  if (index == 0 || index == 1) heaters_[static_cast<size_t>(index)] = std::clamp(percent, 0, 255);
}

}  // namespace sim
