// A shop's till as the server sees it: it connects over loopback, says
// hello, sends sale lines and VIP records as frames (whole or in
// fragments), and collects the frames the server sends back. Plain
// blocking sockets, so that it runs on any thread without an event loop.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tillsim {

class TillSimulator {
public:
    TillSimulator() = default;
    ~TillSimulator();
    TillSimulator(const TillSimulator&) = delete;
    TillSimulator& operator=(const TillSimulator&) = delete;

    // Connects to 127.0.0.1:port (loopback only).
    bool connectTo(std::uint16_t port, int timeoutMs = 2000);
    void close();
    bool isConnected() const { return fd_ >= 0; }
    // The socket, for a test that watches what the system holds of it.
    int descriptor() const { return fd_; }

    bool sendRaw(std::string_view bytes);
    bool sendFrame(std::string_view payload);
    // Sends the bytes in pieces of 1..maxFragment bytes.
    bool sendFragmented(std::string_view bytes, std::mt19937& rng, int maxFragment);

    // Payloads of the record kinds, fields ended by ';'.
    static std::string hello(std::string_view name);
    static std::string saleLine(int nID, std::string_view barcode, std::string_view shop, std::string_view date,
                                std::string_view number = "1", std::string_view price = "100");
    static std::string vipSale(std::string_view shop, int nID, std::string_view cardNo, std::string_view cent,
                               std::string_view discount, std::string_view date);
    static std::string newCard(std::string_view cardNo, std::string_view name, std::string_view date);
    // Frames of sale lines numbered 1..count of one shop, back to back.
    static std::string saleStream(int count, std::string_view shop);

    // Takes what has arrived without waiting; returns the payloads of the
    // frames completed so far (all of them since the last call).
    std::vector<std::string> takeReceived();
    // Whether the server has closed the connection (seen by a read).
    bool closedByServer();

private:
    void pollSocket();

    int fd_ = -1;
    bool peerClosed_ = false;
    std::string inbox_;
};

} // namespace tillsim
