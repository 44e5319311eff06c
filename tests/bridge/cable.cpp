/*
 * Joins the port pins of the simulated AVR to the registers of the emulated remote unit. It puts
 * its own callbacks in front of the simulator's: a port write ends in AfterPortWrite, which passes
 * changed data and control values to the unit, and a pin read first goes through BeforePinRead,
 * which asks the unit for its current state. Both finish in ShowInputs, which sets the board's
 * input pins and logs changed levels. The values kept in between are register bits, not pin
 * levels; the wiring table translates between the two.
 */
#include "tests/bridge/cable.h"

extern "C" {
#include "firmware/bridge_pins.h"
}

#include <avr_ioport.h>
#include <sim_avr.h>
#include <sim_io.h>

#include <cstdlib>
#include <stdexcept>

namespace zembrit::bridge_sim {

namespace {

// The ATmega328P's port registers in data space: PINx, DDRx, PORTx.
constexpr avr_io_addr_t PinAddress(char port) {
    // Each port takes three addresses, so B starts at 0x23, C at 0x26 and D at 0x29; PORTD is then
    // 0x2B.
    return static_cast<avr_io_addr_t>(0x23 + 3 * (port - 'B'));
}
constexpr avr_io_addr_t DdrAddress(char port) {
    return PinAddress(port) + 1;
}
constexpr avr_io_addr_t PortAddress(char port) {
    return PinAddress(port) + 2;
}

const bridge_wire kWiring[BRIDGE_WIRE_COUNT] = BRIDGE_WIRING;

constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kAutoFeed = 0x02;
constexpr std::uint8_t kInit = 0x04;
constexpr std::uint8_t kSelectIn = 0x08;
constexpr std::uint8_t kBusy = 0x80;

// The original callbacks of the hooked registers, and the cable they lead to.
struct Hook {
    Cable* cable = nullptr;
    avr_io_read_t read = nullptr;
    void* readParam = nullptr;
    avr_io_write_t write = nullptr;
    void* writeParam = nullptr;
    bool control = false;
};
// The simulator keeps pointers to these entries, so they must not move or go away. The table is
// shared by the whole process and serves one Cable at a time.
Hook hooks[MAX_IOs];

void HookedWrite(avr_t* avr, avr_io_addr_t addr, uint8_t value, void* param) {
    auto& hook = *static_cast<Hook*>(param);
    // The new value must be in data space before AfterPortWrite runs, because that works out the
    // lines from there.
    if (hook.write) {
        hook.write(avr, addr, value, hook.writeParam);
    } else {
        avr->data[addr] = value;
    }
    hook.cable->AfterPortWrite();
}

uint8_t HookedRead(avr_t* avr, avr_io_addr_t addr, void* param) {
    auto& hook = *static_cast<Hook*>(param);
    // The unit is asked first, so that the read below already sees the pins it has just set.
    hook.cable->BeforePinRead(hook.control);
    return hook.read ? hook.read(avr, addr, hook.readParam) : avr->data[addr];
}

void HookWrite(avr_t* avr, avr_io_addr_t addr, Cable* cable) {
    auto& io = avr->io[AVR_DATA_TO_IO(addr)];
    auto& hook = hooks[AVR_DATA_TO_IO(addr)];
    // Replaces the whole entry, read fields included. On a register that gets both hooks,
    // HookWrite therefore has to come before HookRead.
    hook = {cable, nullptr, nullptr, io.w.c, io.w.param, false};
    io.w.c = HookedWrite;
    io.w.param = &hook;
}

void HookRead(avr_t* avr, avr_io_addr_t addr, Cable* cable, bool control) {
    auto& io = avr->io[AVR_DATA_TO_IO(addr)];
    auto& hook = hooks[AVR_DATA_TO_IO(addr)];
    hook.cable = cable;
    hook.read = io.r.c;
    hook.readParam = io.r.param;
    hook.control = control;
    io.r.c = HookedRead;
    io.r.param = &hook;
}

bool Bit(std::uint8_t value, int bit) {
    return (value >> bit & 1) != 0;
}

} // namespace

Cable::Cable(avr_t* avr, emulator::RemoteUnit& unit) : avr_(avr), unit_(unit) {
    for (char port : {'B', 'C', 'D'}) {
        HookWrite(avr, DdrAddress(port), this);
        HookWrite(avr, PortAddress(port), this);
        HookWrite(avr, PinAddress(port), this); // a write there toggles PORT bits
    }
    // The two ports must differ: a second HookRead on the same register would save HookedRead as
    // its own original and call itself without end.
    HookRead(avr, PinAddress(BRIDGE_CONTROL_PORT), this, true);
    HookRead(avr, PinAddress(BRIDGE_STATUS_PORT), this, false);
    for (std::size_t i = 0; i < pinIrqs_.size(); ++i) {
        pinIrqs_[i] =
            avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(kWiring[i].port), kWiring[i].port_bit);
    }
    Resync();
}

// A data pin that is not an output floats high, as a TTL input does.
std::uint8_t Cable::BoardData() const {
    std::uint8_t data = 0;
    for (const auto& wire : kWiring) {
        if (wire.reg != BRIDGE_REG_DATA) {
            continue;
        }
        const std::uint8_t ddr = avr_->data[DdrAddress(wire.port)];
        const std::uint8_t port = avr_->data[PortAddress(wire.port)];
        const bool high = !Bit(ddr, wire.port_bit) || Bit(port, wire.port_bit);
        data |= static_cast<std::uint8_t>(high << wire.bit);
    }
    return data;
}

std::uint8_t Cable::BoardControl() const {
    std::uint8_t control = 0;
    for (const auto& wire : kWiring) {
        if (wire.reg != BRIDGE_REG_CONTROL) {
            continue;
        }
        const bool output = Bit(avr_->data[DdrAddress(wire.port)], wire.port_bit);
        const bool portHigh = Bit(avr_->data[PortAddress(wire.port)], wire.port_bit);
        // An open-collector line may only be pulled low or released. The check runs after every
        // hooked write, so the firmware must clear the PORT bit before it makes the pin an output.
        if (output && portHigh) {
            std::fprintf(stderr,
                         "zembrit-bridge-sim: the firmware drives the open-collector line %s high "
                         "(cycle %llu)\n",
                         wire.line, static_cast<unsigned long long>(avr_->cycle));
            std::abort();
        }
        const bool pinHigh = !output; // released: the pull-up
        // On an inverted line a released, high pin gives bit 0 and a pin pulled low gives bit 1.
        control |= static_cast<std::uint8_t>((pinHigh != (wire.inverted != 0)) << wire.bit);
    }
    return control;
}

// Takes over the present levels first, so that AfterPortWrite finds no change and neither writes
// to the unit nor counts a byte.
void Cable::Resync() {
    boardData_ = BoardData();
    boardControl_ = BoardControl();
    AfterPortWrite();
}

void Cable::AfterPortWrite() {
    const std::uint8_t data = BoardData();
    const std::uint8_t control = BoardControl();
    if (data != boardData_) {
        // The edges compare against the old value, so they must be worked out before boardData_ is
        // replaced.
        const bool d7Rose = !Bit(boardData_, 7) && Bit(data, 7);
        const bool d7Fell = Bit(boardData_, 7) && !Bit(data, 7);
        boardData_ = data;
        unit_.WriteRegister(0, data);
        // A received byte takes two steps: D7 falls while the busy bit is set, then rises while it
        // is clear. The status in levels_ is the one from the firmware's last status read, not a
        // fresh one.
        if (d7Fell && (levels_.status & kBusy) != 0) {
            lowNibbleTaken_ = true;
        } else if (d7Rose && lowNibbleTaken_ && (levels_.status & kBusy) == 0) {
            ++bytesReceived_;
            lowNibbleTaken_ = false;
        }
    }
    if (control != boardControl_) {
        // Each change of the strobe bit counts as one byte sent, in either direction, as long as
        // the init bit is set: going 0, 1, 0 makes two.
        if (((control ^ boardControl_) & kStrobe) != 0 && (control & kInit) != 0) {
            ++bytesSent_;
        }
        boardControl_ = control;
        unit_.WriteRegister(2, control);
    }
    // The LED counts as on only when its pin is an output and driven high; led_ hears of changes
    // only.
    const bool led = Bit(avr_->data[PortAddress(BRIDGE_LED_PORT)], BRIDGE_LED_BIT) &&
                     Bit(avr_->data[DdrAddress(BRIDGE_LED_PORT)], BRIDGE_LED_BIT);
    if (led != ledOn_) {
        ledOn_ = led;
        if (led_) {
            led_(led);
        }
    }
    ShowInputs();
}

void Cable::BeforePinRead(bool control) {
    const std::uint8_t value = unit_.ReadRegister(control ? 2 : 1);
    if (control) {
        unitAutoFeed_ = (value & kAutoFeed) != 0;
        unitSelectIn_ = (value & kSelectIn) != 0;
    } else {
        // Keeps the top five bits, so 0x87 becomes 0x80.
        unitStatus_ = value & 0xF8;
    }
    ShowInputs();
}

// Puts the levels of the lines on the board's input pins.
void Cable::ShowInputs() {
    CableLevels levels;
    levels.data = boardData_;
    levels.status = unitStatus_;
    // The control lines: wired-AND of both ends, as register bits.
    levels.control = boardControl_ & (kStrobe | kInit);
    // For these two lines a 1 from either end wins: board bits 0x04 with the unit's auto feed set
    // give 0x06. Strobe and init come from the board alone.
    levels.control |= ((boardControl_ & kAutoFeed) != 0 || unitAutoFeed_) ? kAutoFeed : 0;
    levels.control |= ((boardControl_ & kSelectIn) != 0 || unitSelectIn_) ? kSelectIn : 0;
    for (std::size_t i = 0; i < pinIrqs_.size(); ++i) {
        const auto& wire = kWiring[i];
        if (wire.reg == BRIDGE_REG_DATA) {
            continue;
        }
        const std::uint8_t reg = wire.reg == BRIDGE_REG_STATUS ? levels.status : levels.control;
        // Turns the register bit back into a pin level, the reverse of BoardControl: bit 1 on an
        // inverted line means a low pin.
        const bool pinHigh = Bit(reg, wire.bit) != (wire.inverted != 0);
        avr_raise_irq(pinIrqs_[i], pinHigh ? 1 : 0);
    }
    // Repeated reads that change nothing add no line to the log.
    if (!(levels == levels_)) {
        levels_ = levels;
        Log();
    }
}

void Cable::Log() {
    if (log_) {
        std::fprintf(log_, "%llu D=%02X C=%X S=%02X\n",
                     static_cast<unsigned long long>(avr_->cycle), levels_.data, levels_.control,
                     levels_.status);
    }
}

} // namespace zembrit::bridge_sim
