"""Real peers for end-to-end tests and benchmarks, all on 127.0.0.1.

An Icecast server fed by ffmpeg tones, a private D-Bus session bus and the
test HTTP server (httpserver.py beside this file). Every process started here
is remembered and ended by stop_all(), so a script calls it in a `finally`.
"""

import base64
import os
import socket
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
HTTP_SERVER = os.path.join(HERE, "httpserver.py")
RATE = 44100  # sample rate of the tones
ICECAST_PASSWORD = "pw"  # source and admin password of the local Icecast

processes = []


def start(args, **kwargs):
    """Starts a process that stop_all() ends; quiet unless told otherwise."""
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    kwargs.setdefault("stdout", subprocess.DEVNULL)
    kwargs.setdefault("stderr", subprocess.DEVNULL)
    process = subprocess.Popen(args, **kwargs)
    processes.append(process)
    return process


def stop(process, grace=5.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def stop_all():
    """Ends every process started here, the newest first, in at most ~5 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
    deadline = time.monotonic() + 5
    for process in processes:
        try:
            process.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    processes.clear()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, predicate, timeout=15.0, interval=0.05):
    """Polls predicate until it returns something true; TimeoutError otherwise."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise TimeoutError("timed out waiting for " + what)


def fetch(url, timeout=2.0, limit=4096, auth=None):
    """The first `limit` bytes of url, or None when it cannot be fetched."""
    request = urllib.request.Request(url)
    if auth:
        request.add_header("Authorization", "Basic " + base64.b64encode(auth.encode()).decode())
    try:
        with urllib.request.urlopen(request, timeout=timeout) as response:
            return response.read(limit)
    except Exception:
        return None


def icecast_stats(port):
    """Icecast's admin statistics (XML), or None."""
    return fetch(f"http://127.0.0.1:{port}/admin/stats", limit=1 << 20, auth="admin:" + ICECAST_PASSWORD)


def start_icecast(work):
    """Starts Icecast with its files in `work` (which must be mode 0755: the
    server drops root and writes its logs as user icecast2); returns its port."""
    port = free_port()
    logs = os.path.join(work, "log")
    os.mkdir(logs)
    os.chmod(logs, 0o777)
    owner = ""
    if os.geteuid() == 0:
        owner = "<changeowner><user>icecast2</user><group>icecast</group></changeowner>"
    config = os.path.join(work, "icecast.xml")
    with open(config, "w") as f:
        f.write(f"""<icecast>
  <location>test</location><admin>test@localhost</admin><hostname>127.0.0.1</hostname>
  <limits><clients>20</clients><sources>4</sources><source-timeout>30</source-timeout>
    <header-timeout>15</header-timeout><queue-size>524288</queue-size><burst-size>16384</burst-size></limits>
  <authentication><source-password>{ICECAST_PASSWORD}</source-password><admin-user>admin</admin-user>
    <admin-password>{ICECAST_PASSWORD}</admin-password></authentication>
  <listen-socket><port>{port}</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <fileserve>1</fileserve>
  <paths><basedir>{work}</basedir><logdir>{logs}</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>{owner}</security>
</icecast>
""")
    os.chmod(config, 0o644)
    start(["icecast2", "-c", config])
    wait_for("icecast", lambda: icecast_stats(port))
    return port


def start_tone(port, mount, frequency, channels=1, bitrate="64k"):
    """Feeds a sine tone as Ogg/Vorbis to the Icecast mount, in real time."""
    return start(["ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi",
                  "-i", f"sine=frequency={frequency}:sample_rate={RATE}", "-ac", str(channels),
                  "-c:a", "libvorbis", "-b:a", bitrate, "-content_type", "application/ogg", "-f", "ogg",
                  f"icecast://source:{ICECAST_PASSWORD}@127.0.0.1:{port}{mount}"])


def start_bus(work):
    """Starts a private session bus listening in `work` (keep the path short:
    socket paths are limited to 107 bytes); returns its address."""
    config = os.path.join(work, "bus.conf")
    with open(config, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={work}/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    bus = start(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
                stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon printed no address")
    return address


def start_http(root, lifetime=170):
    """Starts httpserver.py serving `root`; returns its port."""
    server = start([sys.executable, HTTP_SERVER, "--root", root, "--lifetime", str(lifetime)],
                   stdout=subprocess.PIPE, stderr=None, text=True)
    line = server.stdout.readline()
    if not line.startswith("PORT "):
        raise RuntimeError("httpserver.py did not start")
    return int(line.split()[1])


def png(width, height, rgb):
    """A solid-colour PNG, written by hand so tests need no imaging module."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))
