/*
 * Builds the relay from POSIX sockets and threads. The constructor binds a listener to a loopback
 * port the system picks, then starts an acceptor thread. For each client the acceptor accepts, it
 * opens a connection to the target and starts a Link of two Directions, each with its own reader
 * and writer thread. The destructor stops and joins the acceptor first, since that thread is the
 * only one that appends to m_links. Only then does it stop every link.
 */
#pragma once

// A TCP relay on loopback that holds every chunk of bytes for a fixed time
// in each direction: an office far from its server, made by the benchmark
// itself without any rights on the machine's network. A request and its
// answer cross it once each, so a round trip costs twice the delay.

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DelayProxy
{
public:
    // Relays 127.0.0.1:<port()> to 127.0.0.1:targetPort, each way after
    // oneWay.
    DelayProxy(int targetPort, std::chrono::microseconds oneWay)
        : m_targetPort(targetPort), m_delay(oneWay)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one.
        addr.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listener, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~DelayProxy()
    {
        // Set first, so an accept that still returns a client after this point ends the loop too;
        // shutting the listener makes a blocked accept fail and return.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // Joined before the links are stopped, because the acceptor thread pushes onto m_links.
        m_acceptor.join();
        for (auto &link : m_links)
            link->stop();
    }

    int port() const { return m_port; }

private:
    // One direction of one connection: a reader queues what arrives with
    // its time, a writer sends each chunk when its delay has passed.
    struct Direction
    {
        int from = -1;
        int to = -1;
        std::chrono::microseconds delay{};
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> queue;
        bool closed = false;
        std::thread reader, writer;

        void start()
        {
            reader = std::thread([this] {
                char buffer[65536];
                for (;;) {
                    // The read runs without the lock, so the writer can take chunks while the
                    // reader waits for data.
                    const ssize_t n = ::read(from, buffer, sizeof buffer);
                    std::lock_guard lock(mutex);
                    // End of stream or a read error marks the direction closed; the writer still
                    // sends what is already queued.
                    if (n <= 0) {
                        closed = true;
                        ready.notify_all();
                        return;
                    }
                    // The due time is arrival plus the delay, so with one constant delay the queue
                    // stays in due order and chunks keep their spacing: with 5 ms, chunks read at
                    // t and t+1 ms go out at t+5 and t+6 ms.
                    queue.emplace_back(std::chrono::steady_clock::now() + delay, std::string(buffer, std::size_t(n)));
                    ready.notify_all();
                }
            });
            writer = std::thread([this] {
                for (;;) {
                    std::unique_lock lock(mutex);
                    ready.wait(lock, [this] { return closed || !queue.empty(); });
                    // The queue is empty here only when closed and drained, so the peer sees the
                    // half-close after every queued byte.
                    if (queue.empty()) {
                        ::shutdown(to, SHUT_WR);
                        return;
                    }
                    auto [due, bytes] = std::move(queue.front());
                    queue.pop_front();
                    // Unlocked before sleeping, so the reader can keep queuing during the wait.
                    lock.unlock();
                    std::this_thread::sleep_until(due);
                    std::size_t sent = 0;
                    while (sent < bytes.size()) {
                        const ssize_t n = ::write(to, bytes.data() + sent, bytes.size() - sent);
                        // A failed write ends this writer; the reader goes on until its own socket
                        // closes.
                        if (n <= 0)
                            return;
                        sent += std::size_t(n);
                    }
                }
            });
        }
    };

    struct Link
    {
        int client = -1, server = -1;
        Direction up, down;

        // After both shutdowns the readers see end of stream and the writers' writes fail, so the
        // four threads end and can be joined; the descriptors are closed only after the joins.
        void stop()
        {
            ::shutdown(client, SHUT_RDWR);
            ::shutdown(server, SHUT_RDWR);
            for (Direction *d : {&up, &down}) {
                d->reader.join();
                d->writer.join();
            }
            ::close(client);
            ::close(server);
        }
    };

    void acceptLoop()
    {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0 || m_stop)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(quint16(m_targetPort));
            // When the target refuses, the client is dropped and the relay goes on accepting.
            if (::connect(server, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            const int on = 1;
            // TCP_NODELAY on both sides, so small packets wait only for the relay's own delay.
            for (int s : {client, server})
                ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto link = std::make_unique<Link>();
            link->client = client;
            link->server = server;
            link->up.from = client;
            link->up.to = server;
            link->down.from = server;
            link->down.to = client;
            link->up.delay = link->down.delay = m_delay;
            link->up.start();
            link->down.start();
            m_links.push_back(std::move(link));
        }
    }

    int m_targetPort;
    std::chrono::microseconds m_delay;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_acceptor;
    std::vector<std::unique_ptr<Link>> m_links;
};
