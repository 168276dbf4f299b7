#!/usr/bin/python3
"""A loopback FTP server for the tests and benchmarks.

    ftp_server.py USER PASSWORD ROOT [options]

Serves ROOT to USER on 127.0.0.1 at a free port, prints that port on its own line and runs until
it is ended (SIGTERM or SIGINT). Run it with /usr/bin/python3: the server library is Debian's.

Options:
  --mode any|epsv|pasv|active  which data connections the server accepts (default any): epsv and
                               pasv refuse the other passive command and both active ones, active
                               refuses both passive ones
  --dos-listing                list folders in the DOS directory format instead of the Unix one
  --cut-after N                after N bytes of a file transfer, close the data and the control
  --cut-on download|upload     connection at once (default download); sendfile is off then
  --lose-upload-after N        keep only the first N bytes of an upload, yet report it complete
  --truncate-after N           after N bytes of a file transfer, close the data connection and
  --truncate-on download|upload  answer "226" as for a whole file (default download)
  --no-size                    refuse SIZE, as a server that does not implement it
  --no-mlst                    refuse MLST and MLSD
  --no-file-listing            refuse LIST of a file (folders are listed as ever)
  --announce-size              the reply that starts a download names its size ("(N bytes)")
  --size-off N                 SIZE answers N bytes more than the file holds (less when N is below
                               0), as for a file that changed between SIZE and the transfer
  --throttle BYTES             at most BYTES a second on data connections (plain FTP only)
  --auth-delay SECONDS         delay before answering a wrong password (default 0.05)
  --command-log FILE           append every command the server receives to FILE, one a line
                               (the password left out)
  --extra-line LINE            add LINE to every folder listing (repeatable): a crafted entry
  --owner TEXT                 list every entry as owned by TEXT (blanks allowed)
  --group TEXT                 list every entry's group as TEXT; empty: no group column
  --generated-entries N        add N made-up file entries to every folder listing
  --entry-name-length N        the made-up entries' names padded to N characters
  --short-lines N              add N lines of one letter each ("x" and a line feed) to every listing
  --banner-lines N             greet with a banner of N lines
  --tls CERTFILE               explicit FTPS (AUTH TLS required on control and data); a self-signed
                               certificate for 127.0.0.1 is made at CERTFILE (its key at
                               CERTFILE.key) unless it exists: clients trust CERTFILE as their CA;
                               TLS 1.2 at most (see below)
"""

import argparse
import logging
import os
import signal
import stat
import subprocess
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

HOST = "127.0.0.1"
TRANSFER_COMMANDS = ("RETR", "STOR", "STOU", "APPE")


def parse_args():
    p = argparse.ArgumentParser(description="Loopback FTP server for tests")
    p.add_argument("user")
    p.add_argument("password")
    p.add_argument("root")
    p.add_argument("--mode", choices=("any", "epsv", "pasv", "active"), default="any")
    p.add_argument("--dos-listing", action="store_true")
    p.add_argument("--cut-after", type=int, default=0)
    p.add_argument("--cut-on", choices=("download", "upload"), default="download")
    p.add_argument("--lose-upload-after", type=int, default=0)
    p.add_argument("--truncate-after", type=int, default=0)
    p.add_argument("--truncate-on", choices=("download", "upload"), default="download")
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--no-mlst", action="store_true")
    p.add_argument("--no-file-listing", action="store_true")
    p.add_argument("--announce-size", action="store_true")
    p.add_argument("--size-off", type=int, default=0)
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--auth-delay", type=float, default=0.05)
    p.add_argument("--tls", metavar="CERTFILE")
    p.add_argument("--command-log", metavar="FILE")
    p.add_argument("--extra-line", action="append", default=[])
    p.add_argument("--owner")
    p.add_argument("--group")
    p.add_argument("--generated-entries", type=int, default=0)
    p.add_argument("--short-lines", type=int, default=0)
    p.add_argument("--entry-name-length", type=int, default=0)
    p.add_argument("--banner-lines", type=int, default=0)
    return p.parse_args()


class DosListingFS(AbstractedFS):
    """Lists folders as a DOS directory listing: date, time, <DIR> or the size, the name."""

    def format_list(self, basedir, listing, ignore_err=True):
        for basename in listing:
            try:
                st = self.lstat(os.path.join(basedir, basename))
            except OSError:
                if ignore_err:
                    continue
                raise
            when = time.strftime("%m-%d-%y  %I:%M%p", time.localtime(st.st_mtime))
            if stat.S_ISDIR(st.st_mode):
                line = "%s       <DIR>          %s\r\n" % (when, basename)
            else:
                line = "%s %20d %s\r\n" % (when, st.st_size, basename)
            yield line.encode("utf8", self.cmd_channel.unicode_errors)


class CutMixin:
    """Ends the whole session abruptly once a file transfer has moved cut_after bytes in the
    direction cut_on, as a dropped network would. With lose_after, an upload's bytes past that
    many are dropped while the transfer goes on and ends as complete. With truncate_after, the
    data connection alone ends after that many bytes in the direction truncate_on, and the server
    answers "226" as for a whole file."""

    cut_after = 0
    cut_on = "download"
    lose_after = 0
    truncate_after = 0
    truncate_on = "download"

    def _cutting(self, direction):
        return self.cut_after > 0 and self.cut_on == direction and self.cmd in TRANSFER_COMMANDS

    def _truncating(self, direction):
        return (self.truncate_after > 0 and self.truncate_on == direction
                and self.cmd in TRANSFER_COMMANDS)

    def _end_as_whole(self):
        self.transfer_finished = True
        self._resp = ("226 Transfer complete.", logging.debug)
        self.close()

    def _cut(self):
        self._resp = ()  # no reply: the session just ends
        channel = self.cmd_channel
        self.close()
        channel.close()

    def send(self, data):
        if self._truncating("download"):
            room = self.truncate_after - self.tot_bytes_sent
            sent = super().send(data[:room]) if room > 0 else 0
            if self.tot_bytes_sent >= self.truncate_after:
                self._end_as_whole()
            return sent
        if not self._cutting("download"):
            return super().send(data)
        room = self.cut_after - self.tot_bytes_sent
        sent = super().send(data[:room]) if room > 0 else 0
        if self.tot_bytes_sent >= self.cut_after:
            self._cut()
        return sent

    def recv(self, buffer_size):
        chunk = super().recv(buffer_size)
        if self.lose_after and self.cmd in TRANSFER_COMMANDS:
            kept = getattr(self, "_kept", 0)
            chunk = chunk[: max(0, self.lose_after - kept)]
            self._kept = kept + len(chunk)
            return chunk
        if self._truncating("upload") and self.tot_bytes_received + len(chunk) >= self.truncate_after:
            self.file_obj.write(chunk[: self.truncate_after - self.tot_bytes_received])
            self.tot_bytes_received = self.truncate_after
            self._end_as_whole()
            return b""
        if self._cutting("upload") and self.tot_bytes_received + len(chunk) >= self.cut_after:
            self.file_obj.write(chunk[: self.cut_after - self.tot_bytes_received])
            self.tot_bytes_received = self.cut_after
            self._cut()
            return b""
        return chunk


def tls_classes():
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class FixedTLS_DTPHandler(TLS_DTPHandler):
        """The data channel of Debian's pyftpdlib 1.5.7 closes itself as soon as the client's
        TLS handshake arrives: a data channel that has nothing to send or receive yet counts a
        readable socket as a dropped client, and the handshake's first bytes make it readable.
        So every TLS listing, download and upload failed. While the handshake runs the channel
        is readable on purpose."""

        def readable(self):
            return self._ssl_accepting or super().readable()

    return FixedTLS_DTPHandler, TLS_FTPHandler


def ssl_no_tls13():
    from OpenSSL import SSL
    return getattr(SSL, "OP_NO_TLSv1_3", 0)


def make_certificate(certfile):
    keyfile = certfile + ".key"
    if os.path.exists(certfile) and os.path.exists(keyfile):
        return keyfile
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=" + HOST, "-addext", "subjectAltName=IP:" + HOST,
         "-keyout", keyfile, "-out", certfile],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return keyfile


def refuse(reply):
    def handler(self, line):
        self.respond(reply)
    return handler


def main():
    args = parse_args()
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, os.path.abspath(args.root), perm="elradfmwMT")

    if args.tls:
        dtp_base, handler_base = tls_classes()
    else:
        dtp_base, handler_base = (ThrottledDTPHandler if args.throttle else DTPHandler), FTPHandler

    class DTP(CutMixin, dtp_base):
        pass

    DTP.cut_after = args.cut_after
    DTP.cut_on = args.cut_on
    DTP.lose_after = args.lose_upload_after
    DTP.truncate_after = args.truncate_after
    DTP.truncate_on = args.truncate_on
    if args.throttle:
        DTP.read_limit = DTP.write_limit = args.throttle

    class Handler(handler_base):
        pass

    Handler.authorizer = authorizer
    Handler.dtp_handler = DTP
    Handler.auth_failed_timeout = args.auth_delay
    Handler.banner = "Webrix test server ready."
    if args.banner_lines:
        Handler.banner = "\r\n".join("Banner line %d of the test server." % (i + 1)
                                      for i in range(args.banner_lines))
    # Names and commands keep their bytes: a name that is not UTF-8 is listed and found as it is, and
    # a reply naming it (a folder change) sends it back as it is.
    Handler.unicode_errors = "surrogateescape"

    def push(self, data):
        super(FTPHandler, self).push(data.encode("utf8", self.unicode_errors))

    Handler.push = push
    if args.cut_after or args.truncate_after:
        Handler.use_sendfile = False
    if args.dos_listing:
        Handler.abstracted_fs = DosListingFS
    if args.owner is not None or args.group is not None:
        class OwnerGroupFS(Handler.abstracted_fs):
            """Lists entries under the owner and group given, as servers that show account names with
            blanks in them, or no group at all, do."""

            def get_user_by_uid(self, uid):
                return args.owner if args.owner is not None else super().get_user_by_uid(uid)

            def get_group_by_gid(self, gid):
                return args.group if args.group is not None else super().get_group_by_gid(gid)

            def format_list(self, basedir, listing, ignore_err=True):
                for line in super().format_list(basedir, listing, ignore_err):
                    if args.group == "":
                        # The group's column, padded to 8 blanks, goes with its blank.
                        text = line.decode("utf8", self.cmd_channel.unicode_errors)
                        owner = args.owner if args.owner is not None else None
                        if owner is not None:
                            text = text.replace(" %-8s %-8s " % (owner, ""), " %-8s " % owner, 1)
                        line = text.encode("utf8", self.cmd_channel.unicode_errors)
                    yield line

        Handler.abstracted_fs = OwnerGroupFS
    if args.extra_line or args.generated_entries or args.short_lines:
        class ExtraLinesFS(Handler.abstracted_fs):
            def format_list(self, basedir, listing, ignore_err=True):
                yield from super().format_list(basedir, listing, ignore_err)
                for line in args.extra_line:
                    yield (line + "\r\n").encode("utf8")
                for start in range(0, args.generated_entries, 1000):
                    yield "".join("-rw-r--r--   1 owner    group        1234 Jan 01 00:00 %s\r\n"
                                  % ("entry%07d.htm" % n).rjust(args.entry_name_length, "e")
                                  for n in range(start, min(start + 1000, args.generated_entries))
                                  ).encode("ascii")
                for start in range(0, args.short_lines, 100000):
                    yield b"x\n" * (min(start + 100000, args.short_lines) - start)

        Handler.abstracted_fs = ExtraLinesFS
    if args.command_log:
        def pre_process_command(self, line, cmd, arg, _base=Handler.pre_process_command):
            with open(args.command_log, "a", encoding="utf8") as log:
                log.write((cmd if cmd == "PASS" else line) + "\n")
            return _base(self, line, cmd, arg)

        Handler.pre_process_command = pre_process_command
    refused = "502 Command not allowed by this server."
    if args.mode in ("pasv", "active"):
        Handler.ftp_EPSV = refuse(refused)
    if args.mode in ("epsv", "active"):
        Handler.ftp_PASV = refuse(refused)
    if args.mode in ("epsv", "pasv"):
        Handler.ftp_PORT = refuse(refused)
        Handler.ftp_EPRT = refuse(refused)
    if args.no_size:
        Handler.ftp_SIZE = refuse("502 Command not implemented.")
    if args.size_off:
        def ftp_SIZE(self, path, _base=Handler.ftp_SIZE):
            try:
                size = self.fs.getsize(path) if self.fs.isfile(self.fs.realpath(path)) else None
            except OSError:
                size = None
            if size is None:
                return _base(self, path)
            self.respond("213 %d" % max(0, size + args.size_off))
            return None

        Handler.ftp_SIZE = ftp_SIZE
    if args.no_mlst:
        Handler.ftp_MLST = refuse("502 Command not implemented.")
        Handler.ftp_MLSD = refuse("502 Command not implemented.")
    if args.no_file_listing:
        def ftp_LIST(self, path, _base=Handler.ftp_LIST):
            if self.fs.isfile(self.fs.realpath(path)):
                self.respond("550 Not a directory.")
                return None
            return _base(self, path)

        Handler.ftp_LIST = ftp_LIST
    if args.announce_size:
        # The reply that opens a download's data connection ends "(N bytes).", as many servers say.
        def ftp_RETR(self, file, _base=Handler.ftp_RETR):
            try:
                self._announced = self.fs.getsize(file)
            except OSError:
                self._announced = None
            try:
                return _base(self, file)
            finally:
                self._announced = None

        def respond(self, resp, *rest, _base=Handler.respond, **named):
            size = getattr(self, "_announced", None)
            if size is not None and resp[:4] in ("125 ", "150 "):
                resp = "%s (%d bytes)." % (resp.rstrip("."), size)
            return _base(self, resp, *rest, **named)

        Handler.ftp_RETR = ftp_RETR
        Handler.respond = respond
    if args.tls:
        Handler.certfile = os.path.abspath(args.tls)
        Handler.keyfile = make_certificate(Handler.certfile)
        Handler.tls_control_required = True
        Handler.tls_data_required = True
        # TLS 1.3 servers send session tickets after the handshake of every data connection. A
        # client that uploads never reads them, so closing its side resets the connection and the
        # server loses the upload's last bytes, which this library then takes for its end ("226").
        # TLS 1.2 sends its ticket inside the handshake.
        Handler.ssl_options = handler_base.ssl_options | ssl_no_tls13()

    server = FTPServer((HOST, 0), Handler)
    server.max_cons = 64

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=False)
    except SystemExit:
        pass
    finally:
        server.close_all()


if __name__ == "__main__":
    main()
