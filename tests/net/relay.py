"""A UDP relay between guests and their host that delays, drops, duplicates and reorders
datagrams, for sessions over a poor network on one machine."""
import heapq
import random
import select
import socket
import threading
import time


class Relay:
    """UDP between the guests and the host, datagram by datagram: each waits half of a round
    trip drawn from [rtt_lo, rtt_hi] ms, some are lost, some come twice; the spread reorders."""

    def __init__(self, rtt_lo, rtt_hi, drop=0.05, dup=0.03, seed=7):
        self.lo, self.hi, self.drop, self.dup = rtt_lo / 2000.0, rtt_hi / 2000.0, drop, dup
        self.rng = random.Random(seed)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.upstream = {}  # guest address -> socket toward the host
        self.guest_of = {}  # that socket -> guest address
        self.queue = []  # (when, n, socket, data, address)
        self.n = 0
        self.counts = {"forwarded": 0, "dropped": 0, "duplicated": 0}
        self.stop = False

    def start(self, target_port):
        self.target = ("127.0.0.1", target_port)
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        return self.sock.getsockname()[1]

    def _schedule(self, sock, data, address):
        if self.rng.random() < self.drop:
            self.counts["dropped"] += 1
            return
        copies = 2 if self.rng.random() < self.dup else 1
        if copies == 2:
            self.counts["duplicated"] += 1
        for _ in range(copies):
            when = time.monotonic() + self.rng.uniform(self.lo, self.hi)
            self.n += 1
            heapq.heappush(self.queue, (when, self.n, sock, data, address))

    def _run(self):
        while not self.stop:
            now = time.monotonic()
            while self.queue and self.queue[0][0] <= now:
                _, _, sock, data, address = heapq.heappop(self.queue)
                try:
                    sock.sendto(data, address)
                    self.counts["forwarded"] += 1
                except OSError:
                    pass
            timeout = max(0.0, self.queue[0][0] - now) if self.queue else 0.05
            readable, _, _ = select.select([self.sock] + list(self.guest_of), [], [], timeout)
            for s in readable:
                try:
                    data, address = s.recvfrom(65536)
                except OSError:
                    continue
                if s is self.sock:
                    up = self.upstream.get(address)
                    if up is None:
                        up = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        up.bind(("127.0.0.1", 0))
                        self.upstream[address] = up
                        self.guest_of[up] = address
                    self._schedule(up, data, self.target)
                else:
                    self._schedule(self.sock, data, self.guest_of[s])

    def close(self):
        self.stop = True
        self.thread.join(5)
