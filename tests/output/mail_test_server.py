"""A real SMTP server for the mail tests (aiosmtpd), on 127.0.0.1.

Usage: mail_test_server.py OUT_DIR [REJECT,ADDRESSES] [USER PASSWORD] [OPTION...]

Prints the port it listens on, then serves until SIGTERM. Every accepted
message is written to OUT_DIR/msg-NNNN.txt as
    CONN <connection number>
    FROM <envelope sender>
    RCPT <recipient>          (one line each)
    TLS                       (when the session had taken up STARTTLS)
    <blank line>
    <the message as received>
and every connection adds a line to OUT_DIR/connections. OUT_DIR/open holds
the number of connections open now.
Recipients listed in REJECT are refused with 550. With USER and PASSWORD the
server offers AUTH and writes one line per login to OUT_DIR/logins.
Options:
    --refuse-data=A,B   messages to these recipients are read whole and then
                        refused with 554, as a content filter does
    --refuse-greeting   every connection is greeted with 554 and closed
    --greeting=TEXT     every connection is greeted with TEXT, which is not
                        SMTP, and then held open without another word until
                        the client closes it (as a service of another kind
                        would)
    --drop-at-mail      the connection is closed, without a reply, at MAIL FROM
    --drop-in-data      the connection is closed, without a reply, once the
                        message has been read
    --refuse-message=N  the Nth message the server reads is refused with 554
    --end-session-at-mail=N
                        the Nth MAIL FROM of each connection is answered
                        "421 4.7.0 too many messages in this session", and
                        the connection closed
    --idle-close=SECONDS
                        a connection that sends no command for that long is
                        told "421 4.4.2 idle timeout" and closed; each such
                        close adds a line to OUT_DIR/idle-closed
    --close-after-message
                        the connection is closed after each accepted message
    --hold-reply=N,SECONDS
                        the Nth message read is kept, and the reply that
                        accepts it is sent only SECONDS later
    --foreign-reply=N,TEXT
                        the Nth message read is kept, and the end of it
                        answered with TEXT, which is not SMTP
    --close-after-data=N
                        the Nth message read is kept, and the connection closed
                        without a reply
    --break-in-data=N   at the Nth DATA, the connection is reset once part of
                        the message has come in. The server's receive buffers
                        are kept small, so the end of a message bigger than
                        the client's send buffer (4 MB) has not gone out then
    --starttls          STARTTLS is offered, with a self-signed certificate
                        made now (openssl) in OUT_DIR
"""
import asyncio
import os
import signal
import socket
import ssl
import struct
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def address_set(text):
    return {a.strip().lower() for a in text.split(",") if a.strip()}


args = [a for a in sys.argv[1:] if not a.startswith("--")]
options = dict(a[2:].partition("=")[::2] for a in sys.argv[1:] if a.startswith("--"))
out_dir = args[0]
reject = address_set(args[1] if len(args) > 1 else "")
user = args[2].encode() if len(args) > 3 else None
password = args[3].encode() if len(args) > 3 else None
refuse_data = address_set(options.get("refuse-data", ""))
end_session_at = int(options.get("end-session-at-mail", "0"))
refuse_message = int(options.get("refuse-message", "0"))
idle_close = float(options.get("idle-close", "0"))
hold_reply = [float(v) for v in options.get("hold-reply", "0,0").split(",")]
foreign_reply_to, _, foreign_reply = options.get("foreign-reply", "0,").partition(",")
foreign_reply_to = int(foreign_reply_to)
close_after_data = int(options.get("close-after-data", "0"))
break_in_data = int(options.get("break-in-data", "0"))
counters = {"conn": 0, "msg": 0, "open": 0}


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.rename(tmp, path)


def close_soon(server):
    # After the reply being sent now has gone out.
    asyncio.get_running_loop().call_soon(server.transport.close)


class Handler:
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if "drop-at-mail" in options:
            server.transport.close()
            return "421 4.3.0 Closing"  # never reaches the client: the connection is gone
        session.mails = getattr(session, "mails", 0) + 1
        if session.mails == end_session_at:
            close_soon(server)
            return "421 4.7.0 too many messages in this session"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in reject:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if "drop-in-data" in options:
            server.transport.close()
            return "421 4.3.0 Closing"  # never reaches the client: the connection is gone
        counters["read"] = counters.get("read", 0) + 1
        if any(r.lower() in refuse_data for r in envelope.rcpt_tos) or counters["read"] == refuse_message:
            return "554 5.7.1 Message refused by content filter"
        counters["msg"] += 1
        head = "CONN %d\nFROM %s\n" % (session.conn_number, envelope.mail_from)
        head += "".join("RCPT %s\n" % r for r in envelope.rcpt_tos)
        head += ("TLS\n" if session.ssl is not None else "") + "\n"
        write_atomic(os.path.join(out_dir, "msg-%04d.txt" % counters["msg"]), head.encode() + envelope.original_content)
        if counters["read"] == foreign_reply_to:
            return foreign_reply
        if counters["read"] == close_after_data:
            server.transport.close()
            return "250 Message accepted"  # never reaches the client: the connection is gone
        if counters["read"] == int(hold_reply[0]):
            await asyncio.sleep(hold_reply[1])
        if "close-after-message" in options:
            close_soon(server)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
    with open(os.path.join(out_dir, "logins"), "a") as f:
        f.write("%s %s\n" % (mechanism, "ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


def count_connection():
    counters["conn"] += 1
    with open(os.path.join(out_dir, "connections"), "a") as f:
        f.write("%d\n" % counters["conn"])


def count_open(change):
    counters["open"] += change
    write_atomic(os.path.join(out_dir, "open"), b"%d\n" % counters["open"])


class RefusingGreeting(asyncio.Protocol):
    def connection_made(self, transport):
        count_connection()
        transport.write(b"554 5.3.2 No SMTP service here\r\n")
        transport.close()


class ForeignGreeting(asyncio.Protocol):
    def connection_made(self, transport):
        count_connection()
        transport.write(options["greeting"].encode() + b"\r\n")


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        # Called again when the session takes up STARTTLS: the same connection.
        first = self._original_transport is None
        if first:
            count_connection()
            count_open(+1)
            self.session_conn_number = counters["conn"]
        super().connection_made(transport)
        self.session.conn_number = self.session_conn_number

    def connection_lost(self, error):
        count_open(-1)
        super().connection_lost(error)

    async def smtp_DATA(self, arg):
        counters["data"] = counters.get("data", 0) + 1
        if counters["data"] != break_in_data or not self.envelope.rcpt_tos:
            return await super().smtp_DATA(arg)
        sock = self.transport.get_extra_info("socket")
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        await self._reader.read(1024)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.transport.abort()
        # Until the loss of the connection cancels this: what is left of the
        # message must not be read as commands.
        await asyncio.sleep(3600)

    def _timeout_cb(self):
        if not idle_close:
            return super()._timeout_cb()
        with open(os.path.join(out_dir, "idle-closed"), "a") as f:
            f.write("%d\n" % self.session_conn_number)
        self.transport.write(b"421 4.4.2 idle timeout\r\n")
        self.transport.close()


def tls_context():
    cert = os.path.join(out_dir, "cert.pem")
    key = os.path.join(out_dir, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=localhost"], check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


context = tls_context() if "starttls" in options else None
settings = {"tls_context": context}
if idle_close:
    settings["timeout"] = idle_close


def factory():
    if "refuse-greeting" in options:
        return RefusingGreeting()
    if "greeting" in options:
        return ForeignGreeting()
    if user is not None:
        return CountingSMTP(Handler(), authenticator=authenticator, auth_require_tls=False, auth_required=True,
                            **settings)
    return CountingSMTP(Handler(), **settings)


loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
if break_in_data:
    # Set before listening, so every connection keeps it (no autotuning).
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
listener.bind(("127.0.0.1", 0))
server = loop.run_until_complete(loop.create_server(factory, sock=listener))
print(server.sockets[0].getsockname()[1], flush=True)
loop.add_signal_handler(signal.SIGTERM, loop.stop)
loop.run_forever()
server.close()
